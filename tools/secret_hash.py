#!/usr/bin/env python3
"""Makes the settings lines for codes that the build must not keep in the clear (the coupon codes).

    python3 tools/secret_hash.py CODE1 CODE2 CODE3 CODE4 [--salt HEX] [--iterations N]

prints `game.coupon_salt`, `game.coupon_iterations` and `game.coupon_1` ... lines for
data/services.cfg: PBKDF2-HMAC-SHA-256 of each code (exactly as typed) under one random salt, as
the game computes it (engine/services/secret_hash.hpp). Keep the codes themselves out of the tree.
"""
import argparse
import hashlib
import secrets


def salted_hash(code: str, salt_hex: str, iterations: int) -> str:
    return hashlib.pbkdf2_hmac("sha256", code.encode("utf-8"), bytes.fromhex(salt_hex), iterations).hex()


def main() -> None:
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("codes", nargs="+")
    p.add_argument("--salt", default=None, help="hex salt (default: 16 random bytes)")
    p.add_argument("--iterations", type=int, default=20000)
    a = p.parse_args()
    if not 1 <= a.iterations <= 100000:
        p.error("--iterations must be from 1 to 100000 (the game refuses more: it hashes on the frame)")
    salt = a.salt or secrets.token_hex(16)
    print(f"game.coupon_salt = {salt}")
    print(f"game.coupon_iterations = {a.iterations}")
    for i, code in enumerate(a.codes, 1):
        print(f"game.coupon_{i} = {salted_hash(code, salt, a.iterations)}")


if __name__ == "__main__":
    main()
