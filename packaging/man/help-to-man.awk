# Turns a program's --help (standard input) into the sections of its manual page and fills
# the template with them. The help's shape:
#   usage: PROGRAM ...            the first line: the synopsis
#     group sub ARG | sub2 ...    two spaces: one command (alternatives share the first word);
#            more                 a deeper indent continues the line above
#   --option ARG: text            an option and what it does
#   Exit status: ...              the exit statuses, to the end of the text
# Template lines @SYNOPSIS@, @COMMANDS@, @OPTIONS@, @EXIT_STATUS@ and @INCLUDE file@ are
# replaced whole; @VERSION@ and @DATE@ anywhere. DESCRIPTIONS holds roff text for commands:
# "= WORDS" starts the text of the command whose first words are WORDS.
# Variables: template, descriptions (may be empty), version, date.

function fail(message) {
    print "help-to-man: " message > "/dev/stderr"
    failed = 1
    exit 1
}

function trim(s) {
    sub(/^[ \t]+/, "", s)
    sub(/[ \t]+$/, "", s)
    return s
}

# Help text as roff: backslashes and minus signs escaped, no control character at the start.
function esc(s) {
    gsub(/\\/, "\\e", s)
    gsub(/-/, "\\-", s)
    if (s ~ /^[.']/)
        s = "\\&" s
    return s
}

# One synopsis word: options and literal words bold, placeholders (upper case) italic,
# brackets and a trailing "..." plain.
function word(t,    pre, post, font) {
    pre = ""
    post = ""
    while (substr(t, 1, 1) == "[") {
        pre = pre "["
        t = substr(t, 2)
    }
    while (t ~ /(\]|\.\.\.)$/) {
        if (t ~ /\.\.\.$/) {
            post = "..." post
            t = substr(t, 1, length(t) - 3)
        } else {
            post = "]" post
            t = substr(t, 1, length(t) - 1)
        }
    }
    if (t == "" || t == "|")
        return pre t post
    font = (t ~ /^-/ || t ~ /[a-z]/) ? "\\fB" : "\\fI"
    return pre font esc(t) "\\fR" post
}

function words(s,    n, i, a, r) {
    n = split(trim(s), a, / +/)
    r = ""
    for (i = 1; i <= n; i++)
        r = r (i > 1 ? " " : "") word(a[i])
    return r
}

# The description of a command: that of its first two words, else that of its first word.
function describe(alt,    a, n, key) {
    n = split(alt, a, / +/)
    if (n >= 2 && a[2] ~ /^[a-z]/) {
        key = a[1] " " a[2]
        if (key in desc) {
            used[key] = 1
            return desc[key]
        }
    }
    if (a[1] in desc) {
        used[a[1]] = 1
        return desc[a[1]]
    }
    return ""
}

function print_commands(    i, n, j, alts, group, alt, text) {
    for (i = 1; i <= ncmd; i++) {
        n = split(cmd[i], alts, / \| /)
        group = alts[1]
        sub(/ .*/, "", group)
        for (j = 1; j <= n; j++) {
            alt = (j == 1) ? alts[j] : group " " trim(alts[j])
            print ".TP"
            print words(alt)
            text = describe(alt)
            if (text != "")
                print text
        }
    }
}

function print_options(    i) {
    for (i = 1; i <= nopt; i++) {
        print ".TP"
        print words(opt_head[i])
        print esc(opt_text[i])
    }
    if (other != "") {
        print ".PP"
        print esc(other)
    }
}

function include(name,    path, l, dir) {
    dir = template
    sub(/[^\/]*$/, "", dir)
    path = dir name
    while ((getline l < path) > 0)
        print l
    close(path)
}

BEGIN {
    key = ""
    if (descriptions != "") {
        while ((getline l < descriptions) > 0) {
            if (l ~ /^#/ || l == "")
                continue
            if (l ~ /^= /) {
                key = substr(l, 3)
                desc[key] = ""
            } else if (key != "") {
                desc[key] = desc[key] (desc[key] == "" ? "" : "\n") l
            }
        }
        close(descriptions)
    }
}

NR == 1 {
    if ($0 !~ /^usage: [^ ]/)
        fail("the help's first line is not \"usage: PROGRAM ...\": " $0)
    synopsis = substr($0, 8)
    next
}
in_exit { exit_text = exit_text " " trim($0); next }
/^Exit status:/ { in_exit = 1; exit_text = trim(substr($0, 13)); next }
/^   / && ncmd > 0 { cmd[ncmd] = cmd[ncmd] " " trim($0); next }
/^  [^ ]/ { cmd[++ncmd] = trim($0); next }
/^-[^:]*: / {
    i = index($0, ": ")
    opt_head[++nopt] = substr($0, 1, i - 1)
    opt_text[nopt] = substr($0, i + 2)
    next
}
/^[ \t]*$/ { next }
{ other = other (other == "" ? "" : " ") trim($0) }

END {
    if (failed)
        exit 1
    if (NR == 0)
        fail("the help is empty")
    while ((getline l < template) > 0) {
        if (l == "@SYNOPSIS@") {
            print words(synopsis)
        } else if (l == "@COMMANDS@") {
            if (ncmd == 0)
                fail("the template has commands, the help none")
            print_commands()
            seen_commands = 1
        } else if (l == "@OPTIONS@") {
            print_options()
            seen_options = 1
        } else if (l == "@EXIT_STATUS@") {
            if (exit_text == "")
                fail("the template has an exit status, the help none")
            print esc(exit_text)
            seen_exit = 1
        } else if (l ~ /^@INCLUDE [^@]+@$/) {
            include(substr(l, 10, length(l) - 10))
        } else {
            gsub(/@VERSION@/, version, l)
            gsub(/@DATE@/, date, l)
            print l
        }
    }
    close(template)
    if (ncmd > 0 && !seen_commands)
        fail("the help has commands the template has no place for")
    if ((nopt > 0 || other != "") && !seen_options)
        fail("the help has options the template has no place for")
    if (exit_text != "" && !seen_exit)
        fail("the help has an exit status the template has no place for")
    for (key in desc)
        if (!(key in used))
            fail("\"" key "\" is described but --help has no such command")
}
