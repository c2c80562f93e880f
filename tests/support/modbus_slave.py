#!/usr/bin/python3
"""An independent Modbus slave for the dry-run tests, over TCP or RTU on a serial device.

Units 1 to 5 (or those given) answer at addresses 0 to 199 and refuse the others with
exception 02: coil n is n % 2, discrete input n is (n + 1) % 2, holding register n is
1000 + n, input register n is 2000 + n. Unit 0 over TCP also answers. Any other unit gets no
answer at all. Prints "ready" once it listens.
"""
import argparse
import asyncio
import logging
import sys

from pymodbus.datastore import ModbusSequentialDataBlock, ModbusServerContext, ModbusSlaveContext
from pymodbus.server import StartAsyncSerialServer, StartAsyncTcpServer
from pymodbus.transaction import ModbusRtuFramer, ModbusSocketFramer

SIZE = 200


def unit():
    return ModbusSlaveContext(
        co=ModbusSequentialDataBlock(0, [n % 2 for n in range(SIZE)]),
        di=ModbusSequentialDataBlock(0, [(n + 1) % 2 for n in range(SIZE)]),
        hr=ModbusSequentialDataBlock(0, [1000 + n for n in range(SIZE)]),
        ir=ModbusSequentialDataBlock(0, [2000 + n for n in range(SIZE)]),
        zero_mode=True,
    )


async def main():
    p = argparse.ArgumentParser()
    p.add_argument("--tcp", help="HOST:PORT")
    p.add_argument("--rtu", help="serial device")
    p.add_argument("--units", default="0,1,2,3,4,5")
    p.add_argument("--baud", type=int, default=9600)
    p.add_argument("--parity", default="N")
    p.add_argument("--bytesize", type=int, default=8)
    p.add_argument("--stopbits", type=int, default=1)
    p.add_argument("--debug", action="store_true")
    a = p.parse_args()
    if not a.debug:
        logging.disable(logging.CRITICAL)
    else:
        logging.basicConfig(level=logging.DEBUG)
    context = ModbusServerContext(slaves={int(u): unit() for u in a.units.split(",")}, single=False)
    if a.tcp:
        host, port = a.tcp.rsplit(":", 1)
        server = await StartAsyncTcpServer(context=context, address=(host, int(port)), framer=ModbusSocketFramer,
                                           ignore_missing_slaves=True, allow_reuse_address=True, defer_start=True)
        task = asyncio.create_task(server.serve_forever())
        await server.serving
        print("ready", flush=True)
        await task
    else:
        server = await StartAsyncSerialServer(context=context, port=a.rtu, framer=ModbusRtuFramer,
                                              baudrate=a.baud, parity=a.parity, bytesize=a.bytesize,
                                              stopbits=a.stopbits, ignore_missing_slaves=True, defer_start=True)
        await server.start()
        print("ready", flush=True)
        await asyncio.Event().wait()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
