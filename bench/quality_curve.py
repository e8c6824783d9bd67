"""Colour per byte of Torvel's GIFs beside gifski's quality-size curve and ffmpeg's two-pass
palette GIF, on clips given as numbered PNG frames (CLIP/frame_NNN.png) with CLIP.san beside
them. Frames are decoded by Pillow and compared with the source frames (transparent pixels
composited over magenta on both sides, so a wrong alpha counts).

Prints per clip and quality "gif_CLIP_qQ: BYTES bytes, PSNR dB (gifski at that size: G dB,
+D)", the default against ffmpeg, and a closing line per goal: MET or MISSED.
Usage: quality_curve.py TORVEL_CLI GIFSKI CLIP...
       quality_curve.py --psnr FILE CLIP   (the PSNR of one GIF or WebP file)
"""
import glob
import math
import os
import subprocess
import sys
import tempfile

import numpy
from PIL import Image, ImageSequence

TORVEL_QUALITIES = [100, 80, 60, 40]
GIFSKI_QUALITIES = [50, 60, 70, 80, 90, 100]
MAGENTA = numpy.array([255, 0, 255], dtype=numpy.float64)


def flattened(image):
    rgba = numpy.asarray(image.convert("RGBA"), dtype=numpy.float64)
    alpha = rgba[..., 3:4] / 255.0
    return rgba[..., :3] * alpha + MAGENTA * (1 - alpha)


def shown_frames(path, slot_ms=100):
    """The frames as a viewer shows them, one per 100 ms slot: a frame merged with the ones
    after it (as gifski does with frames alike) counts for each slot it is shown. Debian's
    Pillow cannot read animated WebP; ImageMagick composes its frames (every 100 ms)."""
    if path.endswith(".webp"):
        with tempfile.TemporaryDirectory() as folder:
            run(["convert", path, "-coalesce", f"{folder}/%04d.png"])
            return [flattened(Image.open(f)) for f in sorted(glob.glob(f"{folder}/*.png"))]
    frames = []
    for frame in ImageSequence.Iterator(Image.open(path)):
        slots = max(1, round(frame.info.get("duration", slot_ms) / slot_ms))
        frames += [flattened(frame)] * slots
    return frames


def psnr(path, sources):
    frames = shown_frames(path)
    if len(frames) != len(sources):
        return float("nan")
    squares = sum(float(((a - b) ** 2).sum()) for a, b in zip(frames, sources))
    mse = squares / sum(s.size for s in sources)
    return 99.0 if mse == 0 else 10 * math.log10(255 * 255 / mse)


def measured(path, sources):
    return os.path.getsize(path), psnr(path, sources)


def run(command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def gifski_at(curve, size):
    """gifski's PSNR at a file size, linear in the logarithm of the size between its points;
    below its smallest file along its two smallest, above its largest its best PSNR."""
    points = sorted(curve)
    if size >= points[-1][0]:
        return max(p for _, p in points)  # gifski makes no larger file
    for (s0, p0), (s1, p1) in zip(points, points[1:]):
        if size <= s1 or (s1, p1) == points[-1]:
            if s1 == s0:
                return max(p0, p1)
            t = (math.log(size) - math.log(s0)) / (math.log(s1) - math.log(s0))
            return p0 + t * (p1 - p0)
    return points[0][1]


def main():
    if sys.argv[1] == "--psnr":  # quality_curve.py --psnr FILE CLIP: the file's PSNR alone
        files = sorted(glob.glob(f"{sys.argv[3]}/frame_*.png"))
        print(f"{psnr(sys.argv[2], [flattened(Image.open(f)) for f in files]):.2f} dB")
        return
    cli, gifski, clips = sys.argv[1], sys.argv[2], sys.argv[3:]
    misses = []
    for clip in clips:
        files = sorted(glob.glob(f"{clip}/frame_*.png"))
        sources = [flattened(Image.open(f)) for f in files]
        curve = []
        for q in GIFSKI_QUALITIES:
            run([gifski, "-q", "--quality", str(q), "--fps", "10", "-o", f"g{q}.gif"] + files)
            curve.append(measured(f"g{q}.gif", sources))
            print(f"gifski_{clip}_q{q}: {curve[-1][0]} bytes, {curve[-1][1]:.2f} dB")
        run(["ffmpeg", "-v", "error", "-y", "-framerate", "10", "-i", f"{clip}/frame_%03d.png",
             "-vf", "split[a][b];[a]palettegen=reserve_transparent=1[p];[b][p]paletteuse",
             "f.gif"])
        ffmpeg = measured("f.gif", sources)
        print(f"ffmpeg_{clip}: {ffmpeg[0]} bytes, {ffmpeg[1]:.2f} dB")
        for q in TORVEL_QUALITIES:
            run([cli, "export", f"{clip}.san", f"t{q}.gif", "--quality", str(q)])
            size, ours = measured(f"t{q}.gif", sources)
            theirs = gifski_at(curve, size)
            print(f"gif_{clip}_q{q}: {size} bytes, {ours:.2f} dB "
                  f"(gifski at that size: {theirs:.2f} dB, {ours - theirs:+.2f})")
            if ours < theirs - 0.25:
                misses.append(f"{clip} q{q} under gifski's curve by {theirs - ours:.2f} dB")
            if q == 100:
                print(f"gif_{clip}_default_vs_ffmpeg: {ours - ffmpeg[1]:+.2f} dB, "
                      f"size ratio {size / ffmpeg[0]:.2f}")
                if ours < ffmpeg[1] + 1 or size > ffmpeg[0]:
                    misses.append(f"{clip} default not ffmpeg + 1 dB at no more than its size")
    for miss in misses:
        print(f"goal MISSED: {miss}")
    print("goal colour per byte: " + ("MISSED" if misses else "MET"))


if __name__ == "__main__":
    main()
