#!/usr/bin/python3
"""Validate JSON Lines with a JSON Schema, through the jsonschema package of the system.

usage: validate_json_lines.py SCHEMA FILE...

The schema is checked against its meta-schema first; then every line of every FILE
must be one JSON value that the schema accepts. Prints the count of lines checked and
exits 0, or names the first line that fails and why and exits 1.
"""
import json
import sys

import jsonschema


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    validator_class = jsonschema.validators.validator_for(schema)
    validator_class.check_schema(schema)
    validator = validator_class(schema)
    checked = 0
    for name in argv[2:]:
        with open(name, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                try:
                    instance = json.loads(line)
                except ValueError as e:
                    print(f"{name}:{number}: not JSON: {e}", file=sys.stderr)
                    return 1
                error = jsonschema.exceptions.best_match(validator.iter_errors(instance))
                if error is not None:
                    path = "/".join(str(p) for p in error.absolute_path)
                    print(f"{name}:{number}: at /{path}: {error.message}", file=sys.stderr)
                    return 1
                checked += 1
    print(f"{checked} lines valid")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
