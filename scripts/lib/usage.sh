# Sourced by the scripts of scripts/: the opening comment of a script is its usage, so that the
# text a person reads in the file and the one --help prints are the same.

# The script's opening comment (the lines after "#!" up to the first that is no comment).
usage() {
  sed -n '2,/^[^#]/{/^#/{s/^# \{0,1\}//;p}}' "$0"
}

# --help as the only argument: the usage on standard output, and the script ends with 0.
answer_help() {
  if [ "$#" -eq 1 ] && [ "$1" = --help ]; then
    usage
    exit 0
  fi
}

# What was wrong and the usage on standard error; the script ends with 2 before it does anything.
refuse() {
  echo "${0##*/}: $1" >&2
  usage >&2
  exit 2
}
