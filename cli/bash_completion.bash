# Bash completion of kdsprint: its commands, the options of the command being typed,
# the values of --color, and image files (*.kds) and directories where an image stands.
# Installed as share/bash-completion/completions/kdsprint; `source` it to try it.

# The command words.
_kdsprint_commands="report delta textconv check help"

# Each option and the commands it applies to ("*": every command). --color= and
# --output= complete their value after the "=".
_kdsprint_option_table=(
    # option      commands
    "-o           report delta"
    "--output=    report delta"
    "--short      report delta"
    "--utf8       report delta"
    "--raw        report delta"
    "--color      delta"
    "--color=     delta"
    "--html       report delta"
    "--json       report delta"
    "--compact    report"
    "--stat       delta"
    "--exit-code  delta"
    "-q           delta check"
    "--quiet      delta check"
    "-h           *"
    "--help       *"
    "--version    *"
)

# The options of command $1, one a line; of every command when $1 is empty (options may
# stand before the command word).
_kdsprint_options_of() {
    local row option commands
    for row in "${_kdsprint_option_table[@]}"; do
        read -r option commands <<<"$row"
        [[ -z $1 || $commands == "*" || " $commands " == *" $1 "* ]] && echo "$option"
    done
}

# The image files and directories that begin with $1, one a line.
_kdsprint_images() {
    compgen -f -X '!*.[kK][dD][sS]' -- "$1"
    compgen -d -- "$1"
}

_kdsprint() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()

    # The command: the first word that is no option and no option's value; and whether
    # "--" ended the options.
    local i word command= options_ended=
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -z $options_ended ]]; then
            case $word in
            --) options_ended=1; continue ;;
            -o | --output) ((i++)); continue ;;
            -?*) continue ;;
            esac
        fi
        [[ -z $command ]] && command=$word
    done
    # A first word that is no command is the image of a report.
    [[ -n $command && " $_kdsprint_commands " != *" $command "* ]] && command=report

    # An option's value: "-o FILE", "--output FILE", and "--name=value", which bash
    # gives as the words "--name", "=" and the value unless "=" is no word break.
    local option= before=
    if [[ -z $options_ended ]]; then
        if [[ $prev == -o || $prev == --output ]]; then
            option=--output
        elif [[ $cur == = && $prev == --* ]]; then
            option=$prev cur=
        elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
            option=${COMP_WORDS[COMP_CWORD - 2]}
        elif [[ $cur == --*=* ]]; then
            option=${cur%%=*} before=${cur%%=*}= cur=${cur#*=}
        fi
    fi
    case $option in
    --output)
        # Any file but an image: the tool refuses to overwrite one.
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -X '*.[kK][dD][sS]' -- "$cur")
        ;;
    --color)
        mapfile -t COMPREPLY < <(compgen -W "auto always never" -- "$cur")
        ;;
    esac
    if [[ -n $option ]]; then
        [[ -n $before ]] && COMPREPLY=("${COMPREPLY[@]/#/$before}")
        return 0
    fi

    if [[ -z $options_ended && $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_kdsprint_options_of "$command")" -- "$cur")
        # An option that ends in "=" waits for its value.
        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
        return 0
    fi
    case $command in
    help) return 0 ;;
    '') mapfile -t COMPREPLY < <(compgen -W "$_kdsprint_commands" -- "$cur") ;;
    esac
    compopt -o filenames 2>/dev/null
    local images
    mapfile -t images < <(_kdsprint_images "$cur")
    COMPREPLY+=("${images[@]}")
    return 0
}

complete -F _kdsprint kdsprint
