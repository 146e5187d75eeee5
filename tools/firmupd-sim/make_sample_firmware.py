#!/usr/bin/env python3
"""Writes the sample firmware files of data/firmwares/.

One image per sample model, named for the model at the tag address the simulated library reads
(see IntelHex.h), plus a copy of the first one with one record's checksum broken. The program
bytes are derived from the model name, so every run writes the same files.

    tools/firmupd-sim/make_sample_firmware.py [OUTPUT_FOLDER]
"""

import hashlib
import pathlib
import sys

# The product names of data/descriptors/*.zdd (About/ProductName).
MODELS = ["NX48", "NXG100", "NXT4"]
PROGRAM_SIZE = 2048
RECORD_SIZE = 16
MODEL_TAG_ADDRESS = 0xFFE0
MODEL_TAG_SIZE = 32
CORRUPTED_RECORD = 5


def record(record_type, address, data=b""):
    body = bytes([len(data), address >> 8, address & 0xFF, record_type]) + data
    checksum = (-sum(body)) & 0xFF
    return ":" + (body + bytes([checksum])).hex().upper()


def program_bytes(model):
    data = b""
    block = model.encode("ascii")
    while len(data) < PROGRAM_SIZE:
        block = hashlib.sha256(block).digest()
        data += block
    return data[:PROGRAM_SIZE]


def data_records(address, data):
    return [
        record(0x00, address + offset, data[offset : offset + RECORD_SIZE])
        for offset in range(0, len(data), RECORD_SIZE)
    ]


def image(model):
    tag = model.encode("ascii").ljust(MODEL_TAG_SIZE, b"\0")
    lines = [record(0x04, 0, b"\0\0")]
    lines += data_records(0, program_bytes(model))
    lines += data_records(MODEL_TAG_ADDRESS, tag)
    lines.append(record(0x01, 0))
    return lines


def corrupted(lines):
    broken = list(lines)
    line = broken[CORRUPTED_RECORD]
    checksum = (int(line[-2:], 16) + 1) & 0xFF
    broken[CORRUPTED_RECORD] = line[:-2] + f"{checksum:02X}"
    return broken


def write(path, lines):
    path.write_text("\r\n".join(lines) + "\r\n", encoding="ascii", newline="")


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    folder = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "data" / "firmwares"
    folder.mkdir(parents=True, exist_ok=True)
    for model in MODELS:
        write(folder / f"{model.lower()}.hex", image(model))
    write(folder / f"{MODELS[0].lower()}-corrupted.hex", corrupted(image(MODELS[0])))


if __name__ == "__main__":
    main()
