#!/usr/bin/env python3
"""The web app's icons from the content pack's application icon, with the
standard library only: the plain ones at the sizes phones ask for, a
maskable one (the picture inside the safe circle on the icon's sky colour)
and the touch icon for phones that read no manifest.
   make_icons.py ICON.png OUT_DIR"""
import struct
import sys
import zlib
from pathlib import Path


def read_png(path):
    data = Path(path).read_bytes()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise SystemExit(f'make_icons: {path} is not a PNG')
    pos, idat, width, height = 8, [], 0, 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or colour != 6 or interlace != 0:
                raise SystemExit(f'make_icons: {path} must be 8-bit RGBA, not interlaced')
        elif kind == b'IDAT':
            idat.append(body)
        pos += 12 + length
    raw = zlib.decompress(b''.join(idat))
    stride = width * 4
    out = bytearray(stride * height)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)]
        row = y * stride
        for x in range(stride):
            a = out[row + x - 4] if x >= 4 else 0
            b = out[row - stride + x] if y > 0 else 0
            c = out[row - stride + x - 4] if x >= 4 and y > 0 else 0
            if kind == 0:
                p = 0
            elif kind == 1:
                p = a
            elif kind == 2:
                p = b
            elif kind == 3:
                p = (a + b) >> 1
            else:
                e = a + b - c
                pa, pb, pc = abs(e - a), abs(e - b), abs(e - c)
                p = a if pa <= pb and pa <= pc else b if pb <= pc else c
            out[row + x] = (line[x] + p) & 255
    return width, height, out


def write_png(path, width, height, pixels):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    stride = width * 4
    raw = b''.join(b'\x00' + bytes(pixels[y * stride:(y + 1) * stride]) for y in range(height))
    Path(path).write_bytes(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
                           + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def sample(src, x, y):
    """Bilinear, premultiplied, clamped at the edges."""
    width, height, pixels = src
    x = min(max(x, 0.0), width - 1.0)
    y = min(max(y, 0.0), height - 1.0)
    x0, y0 = int(x), int(y)
    x1, y1 = min(x0 + 1, width - 1), min(y0 + 1, height - 1)
    fx, fy = x - x0, y - y0
    acc = [0.0, 0.0, 0.0, 0.0]
    for px, py, w in ((x0, y0, (1 - fx) * (1 - fy)), (x1, y0, fx * (1 - fy)), (x0, y1, (1 - fx) * fy), (x1, y1, fx * fy)):
        i = (py * width + px) * 4
        alpha = pixels[i + 3] / 255.0
        for k in range(3):
            acc[k] += pixels[i + k] * alpha * w
        acc[3] += alpha * w
    return acc


def scaled(src, size, inset, backdrop):
    """The picture at `size`, `inset` pixels in from each side, over `backdrop` (RGBA or None)."""
    width = src[0]
    inner = size - 2 * inset
    # Shrinking by more than two: average a few bilinear samples per pixel.
    taps = max(1, int(width / inner + 0.999))
    out = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            if inset <= x < size - inset and inset <= y < size - inset:
                for ty in range(taps):
                    for tx in range(taps):
                        sx = (x - inset + (tx + 0.5) / taps) * width / inner - 0.5
                        sy = (y - inset + (ty + 0.5) / taps) * width / inner - 0.5
                        s = sample(src, sx, sy)
                        for k in range(4):
                            acc[k] += s[k] / (taps * taps)
            alpha = acc[3]
            if backdrop is not None:
                under = backdrop[3] / 255.0 * (1 - alpha)
                colour = [acc[k] + backdrop[k] * under for k in range(3)]
                alpha += under
            else:
                colour = acc[:3]
            i = (y * size + x) * 4
            for k in range(3):
                out[i + k] = min(255, int(colour[k] / alpha + 0.5)) if alpha > 0 else 0
            out[i + 3] = min(255, int(alpha * 255 + 0.5))
    return out


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    src = read_png(sys.argv[1])
    out = Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    width, height, pixels = src
    if width != height:
        raise SystemExit('make_icons: the icon must be square')
    # The sky at the top middle of the tile, below its outline.
    i = ((height // 10) * width + width // 2) * 4
    sky = (pixels[i], pixels[i + 1], pixels[i + 2], 255)
    for size in (192, 512):
        write_png(out / f'icon-{size}.png', size, size, scaled(src, size, 0, None))
    # Masks cut down to a circle of 80% of the side: the tile fits inside it.
    write_png(out / 'icon-maskable-512.png', 512, 512, scaled(src, 512, 512 * 16 // 100, sky))
    # Touch icons get the platform's own rounded corners; no transparency.
    write_png(out / 'apple-touch-icon.png', 180, 180, scaled(src, 180, 0, sky))


if __name__ == '__main__':
    main()
