#!/usr/bin/python3
"""Reference curves for the equalizer response, computed with SciPy.

Each case is one output: 36 peaking bands (gain in 1/100 dB, frequency in Hz, Q x 10) and a
crossover (corners in Hz, slopes in dB per octave). The reference level at every grid point is the
sum of 20*log10|H| of the 36 biquads (scipy.signal.freqz) and of the two Butterworth sections
(scipy.signal.butter(..., output='sos') with scipy.signal.sosfreqz). Run it again to regenerate
golden_curves.json next to this script.
"""
import json
import os

import numpy as np
from scipy import signal

RATE = 176400.0
OFFSET = 0.000001
FACTORY_FREQUENCIES = [20, 25, 31, 40, 50, 63, 80, 100, 125, 160, 200, 250,
                       315, 400, 500, 565, 630, 715, 800, 1000, 1250, 1425, 1600, 2000,
                       2500, 3150, 4000, 5000, 6300, 6800, 7300, 8000, 10000, 12500, 16000, 20000]
SLOPE_ORDERS = {0: 0, -6: 1, -12: 2, -18: 3, -24: 4, -30: 4, -36: 4, -48: 4}


def factory_q(band):
    if band in (15, 17, 21):
        return 90
    if band in (29, 30):
        return 100
    return 70


def grid():
    ln10 = 2.302585092994046
    lo = np.log(0.0007123792865282978) / ln10
    hi = np.log(0.7123792865282977) / ln10
    return 10.0 ** (lo + (hi - lo) * np.arange(1024) / 1023.0)


def peaking(frequency, q, gain):
    amplitude = 10.0 ** (gain / 40.0)
    w0 = 2.0 * np.pi * frequency / RATE
    alpha = np.sin(w0) / 2.0 / q
    a0 = 1.0 + alpha / amplitude
    b = [(1.0 + alpha * amplitude) / a0, -2.0 * np.cos(w0) / a0, (1.0 - alpha * amplitude) / a0]
    a = [1.0, -2.0 * np.cos(w0) / a0, (1.0 - alpha / amplitude) / a0]
    return b, a


def level(bands, crossover, w):
    total = np.zeros_like(w)
    for gain, frequency, q10 in bands:
        b, a = peaking(frequency, q10 / 10.0 + OFFSET, gain / 100.0 + OFFSET)
        _, h = signal.freqz(b, a, worN=w)
        total += 20.0 * np.log10(np.abs(h))
    for kind, corner, slope in (("highpass", crossover["highFrequency"], crossover["highSlope"]),
                                ("lowpass", crossover["lowFrequency"], crossover["lowSlope"])):
        order = SLOPE_ORDERS.get(slope, -1)
        if order <= 0:
            continue
        sos = signal.butter(order, 2.0 * corner / RATE, btype=kind, output="sos")
        _, h = signal.sosfreqz(sos, worN=w)
        total += 20.0 * np.log10(np.abs(h))
    return total


def factory_bands():
    return [[0, FACTORY_FREQUENCIES[i], factory_q(i)] for i in range(36)]


def cases():
    vocal = factory_bands()
    vocal[3] = [600, 40, 14]
    vocal[12] = [-900, 315, 30]
    vocal[30] = [450, 7300, 100]
    yield "door woofer", vocal, {"highFrequency": 80, "highSlope": -12,
                                 "lowFrequency": 5000, "lowSlope": -24}

    sub = factory_bands()
    sub[0] = [1200, 25, 5]
    sub[2] = [-300, 45, 20]
    sub[6] = [-1800, 63, 255]
    yield "subwoofer at low corners", sub, {"highFrequency": 20, "highSlope": -18,
                                            "lowFrequency": 80, "lowSlope": -48}

    rng = np.random.default_rng(20240305)
    busy = []
    for band in range(36):
        busy.append([int(rng.integers(-1200, 1201)), FACTORY_FREQUENCIES[band],
                     int(rng.integers(3, 256))])
    yield "every band set", busy, {"highFrequency": 1000, "highSlope": -6,
                                   "lowFrequency": 2000, "lowSlope": -36}

    tweeter = factory_bands()
    tweeter[35] = [-600, 20000, 7]
    tweeter[20] = [300, 1250, 0]
    yield "tweeter, zero Q band", tweeter, {"highFrequency": 3500, "highSlope": -24,
                                            "lowFrequency": 20000, "lowSlope": 0}


def main():
    w = grid()
    out = []
    for name, bands, crossover in cases():
        out.append({"name": name, "bands": bands, "crossover": crossover,
                    "levelDb": [float(x) for x in level(bands, crossover, w)]})
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden_curves.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(out, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
