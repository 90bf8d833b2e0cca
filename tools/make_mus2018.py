#!/usr/bin/python3
"""Writes data/Mus2018.dat, the photon coefficient table that the program reads.

One record per line for E = 0.5*i keV, i = 1..300, seven comma-separated items:
  E [keV],
  mu of tungsten, aluminium, copper [1/cm]   (total attenuation with coherent scattering),
  mu_tr/rho of dry air [cm2/g],
  mu_en/rho of dry air [cm2/g],
  mu_en/rho of liquid water [cm2/g].

Sources
  W, Al, Cu: xraylib CS_Total (agrees with NIST XCOM to about 0.05 % here) times the
    densities 19.3, 2.699 and 8.96 g/cm3.
  Air and water mu_en/rho: the NIST table of Hubbell & Seltzer (SRD 126, table 4),
    copied with its source into nist-muen-air-water.tsv beside this script.
    xraylib's CS_Energy is not used: in xraylib 4.0 it is low by up to a third for air
    between 20 and 60 keV.

Between the NIST energies, whose spacing is coarse (60, 80, 100, 150 keV), mu_en/rho
does not follow a straight line in log-log space: where photoabsorption hands over to
Compton scattering, straight lines are off by several per cent. So mu_en/rho is built
from xraylib's partial cross sections, element by element with NIST's compositions:

  mu_en/rho = (1 - g) * sum_Z w_Z * [ tau_Z(E) - (K fluorescence leaving the atom) / E
                + integral dsigma_C,Z/dOmega * (E - E'(theta)) / E dOmega ]

(photoabsorption less the escaping fluorescence energy, plus the energy that Compton
scattering hands to electrons, with xraylib's incoherent scattering function; g below),
and this model is scaled to NIST: the ratio NIST/model, which stays within 0.1 % of 1 at
every table energy (0.4 % just above the argon edge), is interpolated linearly in log E
within each edge-free stretch of the table. At the table energies the result is NIST's
value. The script prints the leave-one-out error of this scheme at the table energies
next to that of plain log-log interpolation: at most 0.15 % (4 keV, beside the argon
edge) and 0.05 % elsewhere, against up to 10 % for plain log-log, which on the grid
itself departs from this table by up to 3.4 % (near 69 keV).

Air mu_tr/rho = (mu_en/rho) / (1 - g). The radiative fraction g is the energy-weighted
mean radiation yield of the electrons set in motion (photoelectrons carry E, Compton
electrons their transferred energy T), with the approximation
Y(T) = a*Z*T / (1 + a*Z*T), a = 6e-4 per MeV, and Z the bremsstrahlung-weighted atomic
number of the medium (sum w Z^2/A over sum w Z/A; 7.36 for air). g stays below 2e-4 up
to 150 keV, so mu_tr and mu_en differ by less than 0.02 %.

Absorption edges: no grid energy is closer than 20 eV to an edge, and xraylib's edge
energies lie on the same side of every grid energy as NIST's, so each grid energy takes
the value of its own side. The NIST ratio is never interpolated across the argon K edge
of air (3.2029 keV): the table is split there.

The 0.5 keV row lies below the NIST tables (1 keV onwards); the air and water values
there are the model scaled by the 1 keV ratio. The program never uses that bin.

Usage (Debian's python3-xraylib; not the pyenv python):
  /usr/bin/python3 tools/make_mus2018.py [output]      default output: data/Mus2018.dat
"""

import math
import pathlib
import re
import sys

import numpy as np
import xraylib as xrl

HERE = pathlib.Path(__file__).resolve().parent
NIST_TABLE = HERE / "nist-muen-air-water.tsv"
DEFAULT_OUTPUT = HERE.parent / "data" / "Mus2018.dat"

GRID_KEV = [0.5 * i for i in range(1, 301)]

# Element, density in g/cm3, in the column order of the file.
FILTERS = [(74, 19.3), (13, 2.699), (29, 8.96)]

# Fractions by mass, as NIST uses them for its table 4.
AIR = {6: 0.000124, 7: 0.755268, 8: 0.231781, 18: 0.012827}
WATER = {1: 0.111894, 8: 0.888106}

# Edges inside the NIST air/water table, mapped to the shell that makes them in xraylib.
TABLE_EDGES = {3.2029: (18, xrl.K_SHELL)}

# Every K line by its IUPAC name; composite lines (KA_LINE and the like) would count twice.
K_LINES = [getattr(xrl, n) for n in dir(xrl) if re.fullmatch(r"K[L-P]\d_LINE", n)]

# Gauss-Legendre nodes in cos(theta): the Compton integrand is smooth in cos(theta), and
# the nodes avoid theta = 0, where xraylib rejects the zero momentum transfer.
COS_THETA, COS_WEIGHT = np.polynomial.legendre.leggauss(96)
THETA = np.arccos(COS_THETA)

RADIATION_YIELD_A = 6e-4  # per MeV


def read_nist(path):
    """{material: [(E keV, mu_en/rho, side)]}; side is 'below', 'above' or ''."""
    table = {}
    for line in path.read_text(encoding="utf-8").splitlines():
        if not line or line.startswith("#") or line.startswith("material"):
            continue
        material, energy, value, *note = line.split("\t")
        side = note[0].split()[0] if note and note[0] else ""
        table.setdefault(material, []).append((float(energy), float(value), side))
    return table


def escaping_fluorescence(z, e):
    """K fluorescence energy leaving the atom per unit photon energy, in cm2/g."""
    total = 0.0
    for line in K_LINES:
        try:
            total += xrl.CS_FluorLine_Kissel_Cascade(z, line, e) * xrl.LineEnergy(z, line)
        except ValueError:  # line absent for this element or below its edge
            pass
    return total / e


def _dcs_compton(z, e, theta):
    try:
        return xrl.DCS_Compt(z, e, theta)
    except ValueError:
        # Momentum transfer below xraylib's table of the incoherent scattering function
        # (forward angles at 0.5 keV): the function, and the cross section, vanish there.
        return 0.0


def compton_transfer(z, e, yield_of=None):
    """Integral of dsigma/dOmega * T/E over the sphere, cm2/g; weighted by Y(T) if given."""
    t = np.array([e - xrl.ComptonEnergy(e, th) for th in THETA])
    dcs = np.array([_dcs_compton(z, e, th) for th in THETA])
    weight = t / e if yield_of is None else t / e * yield_of(t)
    return 2.0 * math.pi * float(np.dot(COS_WEIGHT, dcs * weight))


def model_parts(composition, e):
    """(photoabsorption part, Compton part) of the model mu_tr/rho, cm2/g."""
    photo = sum(w * (xrl.CS_Photo(z, e) - escaping_fluorescence(z, e)) for z, w in composition.items())
    compton = sum(w * compton_transfer(z, e) for z, w in composition.items())
    return photo, compton


def bremsstrahlung_z(composition):
    num = sum(w * z * z / xrl.AtomicWeight(z) for z, w in composition.items())
    den = sum(w * z / xrl.AtomicWeight(z) for z, w in composition.items())
    return num / den


def radiative_fraction(composition, e):
    """g at photon energy e keV: energy-weighted radiation yield of the electrons."""
    az = RADIATION_YIELD_A * bremsstrahlung_z(composition)

    def y(t_kev):
        azt = az * np.asarray(t_kev) / 1000.0
        return azt / (1.0 + azt)

    photo, compton = model_parts(composition, e)
    compton_y = sum(w * compton_transfer(z, e, y) for z, w in composition.items())
    return (photo * float(y(e)) + compton_y) / (photo + compton)


def model_muen(composition, e):
    photo, compton = model_parts(composition, e)
    return (photo + compton) * (1.0 - radiative_fraction(composition, e))


def model_energy(e, side):
    """Where to evaluate the model for a NIST point: just on the given side of the edge,
    taking the outer of NIST's and xraylib's edge energies so that both agree on the side."""
    if not side:
        return e
    z, shell = TABLE_EDGES[e]
    if side == "below":
        return min(e, xrl.EdgeEnergy(z, shell)) * (1.0 - 1e-9)
    return max(e, xrl.EdgeEnergy(z, shell)) * (1.0 + 1e-9)


def segments(points):
    """Split a NIST table into edge-free stretches of (E, value, side)."""
    out, current = [], []
    for p in points:
        current.append(p)
        if p[2] == "below":
            out.append(current)
            current = []
    out.append(current)
    return out


def interp_loglog(xs, ys, x):
    """Straight line in log-log space through the two points that bracket x."""
    for k in range(len(xs) - 1):
        if xs[k] <= x <= xs[k + 1]:
            f = math.log(x / xs[k]) / math.log(xs[k + 1] / xs[k])
            return math.exp(math.log(ys[k]) + f * math.log(ys[k + 1] / ys[k]))
    raise ValueError(f"{x} keV outside {xs[0]}..{xs[-1]} keV")


class ScaledModel:
    """The model mu_en/rho of one material, scaled to the NIST values of that material."""

    def __init__(self, composition, points):
        self.composition = composition
        self.stretches = []
        for seg in segments(points):
            es = [p[0] for p in seg]
            vals = [p[1] for p in seg]
            ratios = [v / model_muen(composition, model_energy(e, s)) for e, v, s in seg]
            self.stretches.append((es, vals, ratios))

    def __call__(self, e):
        if e < self.stretches[0][0][0]:
            return model_muen(self.composition, e) * self.stretches[0][2][0]
        # Grid energies never sit on an edge, so exactly one stretch holds e.
        es, _, ratios = next(s for s in self.stretches if s[0][0] <= e <= s[0][-1])
        return model_muen(self.composition, e) * interp_loglog(es, ratios, e)

    def leave_one_out(self):
        """[(E, error of the scaled model, error of plain log-log)] at inner table energies."""
        rows = []
        for es, vals, ratios in self.stretches:
            for k in range(1, len(es) - 1):
                xs, rs, vs = es[:k] + es[k + 1:], ratios[:k] + ratios[k + 1:], vals[:k] + vals[k + 1:]
                scaled = model_muen(self.composition, es[k]) * interp_loglog(xs, rs, es[k])
                plain = interp_loglog(xs, vs, es[k])
                rows.append((es[k], scaled / vals[k] - 1.0, plain / vals[k] - 1.0))
        return rows


def check_edges_between_grid_points(points):
    """No grid energy may lie between NIST's and xraylib's energy of the same edge."""
    for e, _, side in points:
        if side == "above":
            z, shell = TABLE_EDGES[e]
            lo, hi = sorted((e, xrl.EdgeEnergy(z, shell)))
            inside = [g for g in GRID_KEV if lo <= g <= hi]
            if inside:
                raise SystemExit(f"grid energies {inside} lie between the two energies of an edge")


def fmt(v):
    if not (math.isfinite(v) and v > 0):
        raise SystemExit(f"refusing to write {v}")
    return f"{v:.5E}"


def main():
    output = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT_OUTPUT
    nist = read_nist(NIST_TABLE)
    check_edges_between_grid_points(nist["Air"])
    air = ScaledModel(AIR, nist["Air"])
    water = ScaledModel(WATER, nist["Water"])

    lines, g_max = [], 0.0
    for e in GRID_KEV:
        mu = [density * xrl.CS_Total(z, e) for z, density in FILTERS]
        en_air = air(e)
        g = radiative_fraction(AIR, e)
        g_max = max(g_max, g)
        row = [e] + mu + [en_air / (1.0 - g), en_air, water(e)]
        lines.append(",".join(fmt(v) for v in row))
    output.write_text("\n".join(lines) + "\n", encoding="ascii")
    print(f"wrote {output} ({len(lines)} records); largest g of air {g_max:.2e}")

    for name, scaled in (("air", air), ("water", water)):
        ratios = [r for _, _, rs in scaled.stretches for r in rs]
        print(f"{name}: NIST/model between {min(ratios):.4f} and {max(ratios):.4f}")
        print(f"{name}: leave-one-out error at table energies (scaled model | plain log-log)")
        for e, err_scaled, err_plain in scaled.leave_one_out():
            print(f"  {e:7.4g} keV  {100 * err_scaled:+7.3f} %  | {100 * err_plain:+7.3f} %")


if __name__ == "__main__":
    main()
