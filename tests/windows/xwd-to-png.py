#!/usr/bin/env python3
"""Xvfb's frame buffer (an XWD file, 24-bit depth in 32-bit pixels) as a PNG."""
import struct, sys, zlib

data = open(sys.argv[1], 'rb').read()
header = struct.unpack('>25I', data[:100])
if header[0] > 65536:  # written in the machine's byte order
    header = struct.unpack('<25I', data[:100])
header_size, width, height, bytes_per_line, ncolors = header[0], header[4], header[5], header[12], header[19]
pixels = data[header_size + ncolors * 12:]
rows = []
for y in range(height):
    row = pixels[y * bytes_per_line:y * bytes_per_line + width * 4]
    rgb = bytearray()
    for x in range(0, len(row), 4):
        b, g, r = row[x], row[x + 1], row[x + 2]  # little-endian BGRX
        rgb += bytes((r, g, b))
    rows.append(b'\0' + bytes(rgb))
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
png += chunk(b'IDAT', zlib.compress(b''.join(rows), 6)) + chunk(b'IEND', b'')
open(sys.argv[2], 'wb').write(png)
