# SPDX-License-Identifier: Apache-2.0
# bash completion for orsel-run and orsel: their options and *.osl files. The options are read
# from the program's own --help, so that they never drift from what the program takes.

# Prints "OPTION [ARGUMENT]" for every option the help lists ("  -e LINE   ...",
# "  -h, --help   ...").
_orsel_run_options() {
    "$1" --help 2>/dev/null | awk '
        /^  -/ {
            term = substr($0, 3); sub(/  .*/, "", term)
            n = split(term, word, /,? +/)
            for (i = 1; i <= n; i++)
                if (word[i] ~ /^-/) print word[i], (word[i + 1] ~ /^[A-Z]/ ? word[i + 1] : "")
        }'
}

_orsel_run() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()

    local option argument takes=
    while read -r option argument; do
        [[ $option == "$prev" ]] && takes=$argument
    done < <(_orsel_run_options "$1")
    case $takes in
        ENC) COMPREPLY=($(compgen -W 'auto utf-8 cp1251' -- "$cur")); return ;;
        FILE | '') ;;
        *) return ;;  # a free text: -e LINE, --answer TEXT
    esac

    # After "--" every word is a file.
    local i after_dashes=
    for ((i = 1; i < COMP_CWORD; i++)); do
        [[ ${COMP_WORDS[i]} == -- ]] && after_dashes=1
    done
    if [[ -z $after_dashes && $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_orsel_run_options "$1" | cut -d' ' -f1)" -- "$cur"))
        return
    fi
    local IFS=$'\n'
    COMPREPLY=($(compgen -d -- "$cur") $(compgen -f -X '!*.[oO][sS][lL]' -- "$cur"))
}

complete -o filenames -F _orsel_run orsel-run orsel
