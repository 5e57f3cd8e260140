#!/usr/bin/python3
"""Validate JSON Lines with a JSON Schema, through the jsonschema package of the system.

usage: validate_json_lines.py SCHEMA FILE...

The schema is checked against its meta-schema first; then every line of every FILE
must be one JSON value that the schema accepts. The files are checked in parallel.
Prints the count of lines checked and exits 0, or names the first line of a file that
fails and why and exits 1.
"""
import concurrent.futures
import json
import os
import sys

import jsonschema


def validator_of(schema_path):
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    validator_class = jsonschema.validators.validator_for(schema)
    validator_class.check_schema(schema)
    return validator_class(schema)


def check_file(schema_path, name):
    """(lines checked, None) or (line number, message) for the first line that fails."""
    validator = validator_of(schema_path)
    checked = 0
    with open(name, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            try:
                instance = json.loads(line)
            except ValueError as e:
                return number, f"not JSON: {e}"
            if validator.is_valid(instance):
                checked += 1
                continue
            error = jsonschema.exceptions.best_match(validator.iter_errors(instance))
            path = "/".join(str(p) for p in error.absolute_path)
            return number, f"at /{path}: {error.message}"
    return checked, None


def main(argv):
    if len(argv) < 3:
        print("usage: validate_json_lines.py SCHEMA FILE...", file=sys.stderr)
        return 2
    validator_of(argv[1])
    workers = max(1, min(4, os.cpu_count() or 1, len(argv) - 2))
    with concurrent.futures.ProcessPoolExecutor(workers) as pool:
        results = list(pool.map(check_file, [argv[1]] * (len(argv) - 2), argv[2:]))
    checked = 0
    for name, (count, problem) in zip(argv[2:], results):
        if problem is not None:
            print(f"{name}:{count}: {problem}", file=sys.stderr)
            return 1
        checked += count
    print(f"{checked} lines valid")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
