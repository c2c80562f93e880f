#!/usr/bin/env bash
# One project per line of a CSV file: create it (or take the existing one), set its
# communication, build its image. Stops at the first line that fails, naming the reason.
# usage: commission.sh FILE.csv [--home DIR]
# Columns: name,ip,mask,gateway,serial,baudrate,parity (a header line first). serial, baudrate
# and parity are the positions in the window's lists: serial 0 RS232, 1 RS485; baudrate
# 0 1200 ... 3 9600, 4 19200, 5 38400, 6 57600, 7 115200; parity 0 NONE, 1 ODD, 2 EVEN.
set -euo pipefail
csv=$1
shift
cli=("${TRELMAR_CLI:-trelmar-cli}" "$@")

line=1
tail -n +2 "$csv" | tr -d '\r' | while IFS=, read -r name ip mask gateway serial baudrate parity; do
    line=$((line + 1))
    stop() { echo "$csv line $line ($name): stopped here" >&2; exit 1; }
    [ -n "$name" ] || continue
    IFS=. read -r i1 i2 i3 i4 <<< "$ip"
    IFS=. read -r m1 m2 m3 m4 <<< "$mask"
    IFS=. read -r g1 g2 g3 g4 <<< "$gateway"
    "${cli[@]}" project open "$name" 2>/dev/null || "${cli[@]}" project new "$name" || stop
    "${cli[@]}" comm set --project "$name" \
        EtherNetIP_IP1="$i1" EtherNetIP_IP2="$i2" EtherNetIP_IP3="$i3" EtherNetIP_IP4="$i4" \
        EtherNetIP_SM1="$m1" EtherNetIP_SM2="$m2" EtherNetIP_SM3="$m3" EtherNetIP_SM4="$m4" \
        EtherNetIP_GAT1="$g1" EtherNetIP_GAT2="$g2" EtherNetIP_GAT3="$g3" EtherNetIP_GAT4="$g4" \
        EtherNetIP_EN_GAT=1 Serial_SERIAL="$serial" Serial_BAUDRATE="$baudrate" Serial_PARITY="$parity" || stop
    image=$("${cli[@]}" image build --project "$name") || stop # the file, then its checksum
    echo "$name ${image//$'\n'/ }"
done
