"""kavri: indexing of X-ray powder diffraction patterns.

A thin layer over the program's own library: the same reading, search,
verdict and JSON as ``kavri index``.

    >>> import kavri
    >>> result = kavri.index([27.445, 36.085, 39.187, 41.244, 44.05, 54.32],
    ...                      wavelength="CuKa1")
    >>> result.best.cell.a
"""
from __future__ import annotations

import concurrent.futures
import html
import json
import math
import os
from typing import Any, Iterable, NamedTuple, Optional, Sequence

from . import _kavri
from ._kavri import InputError, UsageError

__all__ = [
    "index", "index_file", "index_many", "read", "Result", "Candidate", "Cell", "Line",
    "PeakList", "InputError", "UsageError",
]

# Settings that are options of `kavri index` rather than card keywords.
_VALUE_OPTIONS = {"vol": "--vol", "cem": "--cem", "merit": "--merit", "nix": "--nix", "block": "--block"}
_FLAG_OPTIONS = {"single_pass": "--single-pass", "as_batch": "--as-batch"}


def _number_text(value: Any) -> str:
    # repr keeps every digit of a float; numpy scalars become plain floats first.
    if isinstance(value, bool):
        raise UsageError(f"a number was expected, not {value!r}")
    return repr(float(value)) if not isinstance(value, (int, str)) else str(value)


def _command_options(unit=None, wavelength=None, zero=None, threads=None, refine_zero=True,
                     cards=None, **settings) -> list:
    """The options of `kavri index` that the keyword arguments stand for."""
    options = []
    if unit is not None:
        options += ["--unit", str(unit)]
    if wavelength is not None:
        options += ["--wave", wavelength if isinstance(wavelength, str) else _number_text(wavelength)]
    if zero is not None:
        options += ["--zero", _number_text(zero)]
    if threads is not None:
        options += ["--threads", str(int(threads))]
    if not refine_zero:
        options.append("--no-zero")
    card_statements = []
    for key, value in settings.items():
        if key in _VALUE_OPTIONS:
            options += [_VALUE_OPTIONS[key], _number_text(value)]
        elif key in _FLAG_OPTIONS:
            if value:
                options.append(_FLAG_OPTIONS[key])
        elif key.isupper():
            card_statements.append(f"{key}={_number_text(value)}")
        else:
            raise UsageError(f"unknown setting {key!r}: give a card keyword in capitals (VOL=900) "
                             f"or one of {sorted(list(_VALUE_OPTIONS) + list(_FLAG_OPTIONS))}")
    if cards:
        card_statements.append(cards)
    if card_statements:
        options += ["--cards", ", ".join(card_statements)]
    return options


class Cell(NamedTuple):
    """Cell edges in Å, angles in degrees, volume in Å³."""
    a: float
    b: float
    c: float
    alpha: float
    beta: float
    gamma: float
    V: float

    @classmethod
    def _from(cls, d: Optional[dict]) -> Optional["Cell"]:
        if d is None:
            return None
        return cls(d["a"], d["b"], d["c"], d["alpha"], d["beta"], d["gamma"], d["volume"])


class Line(NamedTuple):
    """One observed line with the reflection that indexes it (hkl None when unindexed)."""
    n: int
    hkl: Optional[tuple]
    observed: Optional[float]    # 2θ in degrees (d in Å for d-spacing data without a wavelength)
    calculated: Optional[float]
    d_observed: Optional[float]
    d_calculated: Optional[float]
    intensity: Optional[float]

    @classmethod
    def _from(cls, d: dict) -> "Line":
        hkl = d.get("hkl")
        return cls(d.get("n"), tuple(hkl) if hkl is not None else None, d.get("two_theta_obs"),
                   d.get("two_theta_calc"), d.get("d_obs"), d.get("d_calc"), d.get("intensity"))


class Candidate:
    """One ranked cell: its lattice, refined cell, zero and figures of merit."""

    def __init__(self, d: dict, result: "Result"):
        self._d = d
        self._result = result
        self.rank: int = d.get("rank")
        self.lattice: str = d.get("lattice")
        self.centring: str = d.get("centring")
        self.system: str = d.get("system")
        self.cell: Cell = Cell._from(d.get("cell"))
        esd = d.get("esd")
        self.esd: Optional[dict] = dict(esd) if esd is not None else None
        self.zero: Optional[float] = d.get("zero_shift")
        self.zero_esd: Optional[float] = d.get("zero_shift_esd")
        self.M20: Optional[float] = d.get("M20")
        f20 = d.get("F20")
        self.F20: Optional[float] = f20.get("value") if isinstance(f20, dict) else f20
        self.unindexed: Optional[int] = d.get("unindexed_20")
        self.flags: list = list(d.get("flags") or [])
        self.lines: list = [Line._from(line) for line in d.get("lines") or []]

    def to_dict(self) -> dict:
        """The candidate as it stands in NAME.json."""
        return json.loads(json.dumps(self._d))

    def to_cif(self) -> str:
        """The cell as CIF, as `kavri index --export cif --cell RANK` writes it."""
        return _kavri.cif_of_candidate(self._result.to_json(), self.rank)

    def to_pymatgen(self):
        """The cell as a pymatgen Lattice (needs pymatgen)."""
        from pymatgen.core import Lattice  # optional: only when asked for
        c = self.cell
        return Lattice.from_parameters(c.a, c.b, c.c, c.alpha, c.beta, c.gamma)

    def to_ase(self):
        """The cell as an ase Cell (needs ase)."""
        from ase.cell import Cell as AseCell  # optional: only when asked for
        c = self.cell
        return AseCell.fromcellpar([c.a, c.b, c.c, c.alpha, c.beta, c.gamma])

    def __repr__(self) -> str:
        c = self.cell
        return (f"<kavri.Candidate {self.rank}: {self.lattice} {self.system} a={c.a:.5f} b={c.b:.5f} "
                f"c={c.c:.5f} alpha={c.alpha:.3f} beta={c.beta:.3f} gamma={c.gamma:.3f} V={c.V:.2f} "
                f"M20={_figure(self.M20)} unindexed={self.unindexed}>")


def _figure(value) -> str:
    return "-" if value is None or (isinstance(value, float) and math.isnan(value)) else f"{value:.1f}"


class Result:
    """What `kavri index` found for one peak list: the verdict, the ranked candidates, the notes."""

    def __init__(self, native: dict):
        self._json: str = native["json"]
        self._svg: str = native["svg"]
        self._console: str = native["console"]
        self.output_directory: Optional[str] = native.get("output_directory")
        self._d: dict = json.loads(self._json)
        self.candidates: list = [Candidate(c, self) for c in self._d.get("candidates", [])]
        self.notes: list = list(self._d.get("notes", []))

    @property
    def best(self) -> Optional[Candidate]:
        """The best cell, None when no cell was found."""
        return self.candidates[0] if self.candidates else None

    @property
    def verdict(self) -> str:
        """How sure the verdict is: a word from NAME.json's verdict, or 'none' without a candidate."""
        verdict = self._d.get("verdict")
        if isinstance(verdict, dict):
            verdict = verdict.get("confidence", verdict.get("word"))
        if verdict is None:
            verdict = "indexed" if self.candidates else "none"
        return verdict

    def to_dict(self) -> dict:
        """NAME.json as a dict."""
        return json.loads(self._json)

    def to_json(self) -> str:
        """NAME.json, byte for byte."""
        return self._json

    def svg(self) -> str:
        """NAME.svg: the observed against the calculated lines of the best candidates."""
        return self._svg

    def __str__(self) -> str:
        return self._console

    def __repr__(self) -> str:
        best = self.best
        return (f"<kavri.Result {self._d.get('input')!r}: {len(self.candidates)} candidate(s), "
                f"best {best.lattice + ' ' + best.system if best else 'none'}>")

    def _repr_html_(self) -> str:
        rows = []
        for c in self.candidates:
            cell = c.cell
            rows.append("<tr>" + "".join(f"<td>{html.escape(str(v))}</td>" for v in (
                c.rank, c.lattice, f"{cell.a:.5f}", f"{cell.b:.5f}", f"{cell.c:.5f}", f"{cell.alpha:.3f}",
                f"{cell.beta:.3f}", f"{cell.gamma:.3f}", f"{cell.V:.2f}", _figure(c.M20), _figure(c.F20),
                c.unindexed)) + "</tr>")
        head = "".join(f"<th>{h}</th>" for h in (
            "rank", "lattice", "a", "b", "c", "α", "β", "γ", "V", "M(20)", "F(20)", "unindexed"))
        title = html.escape(str(self._d.get("input", "")))
        svg = self._svg
        if svg.startswith("<?xml"):
            svg = svg[svg.index("?>") + 2:]
        return (f"<div class=\"kavri-result\"><p><b>{title}</b>: verdict {html.escape(self.verdict)}</p>"
                f"<table><thead><tr>{head}</tr></thead><tbody>{''.join(rows)}</tbody></table>"
                f"<div>{svg}</div></div>")


class PeakList:
    """The peaks of a file as `kavri index` reads them, before any search."""

    def __init__(self, d: dict):
        self._d = d
        self.input: str = d["input"]
        self.format: str = d["format"]
        self.title: str = d["title"]
        self.unit: str = d["unit"]
        self.wavelength: float = d["wavelength"]
        self.positions: list = [p["position"] for p in d["peaks"]]
        self.intensities: list = [p["intensity"] for p in d["peaks"]]
        self.notes: list = list(d["notes"])

    def to_dict(self) -> dict:
        return json.loads(json.dumps(self._d))

    def __len__(self) -> int:
        return len(self.positions)

    def __repr__(self) -> str:
        return f"<kavri.PeakList {self.input!r}: {len(self)} peaks, {self.unit}, λ {self.wavelength} Å>"


def _sequence(values, what: str) -> list:
    try:
        return [float(v) for v in values]
    except (TypeError, ValueError) as error:
        raise UsageError(f"{what} must be numbers: {error}") from None


def index(positions: Sequence[float], intensities: Optional[Sequence[float]] = None, *,
          unit: str = "2theta", wavelength="CuKa1", zero: Optional[float] = None,
          threads: Optional[int] = None, name: str = "peaks", out: Optional[str] = None,
          **settings) -> Result:
    """Indexes the peaks at `positions` (a list or numpy array, in `unit`).

    unit: "2theta", "theta", "d", "q", "1/d2" or "sin2theta"; wavelength: Å or a
    name (CuKa1, MoKa1, ...); zero: a known zero error of 2θ, taken off first.
    settings: card keywords in capitals (VOL=900, NIX=2) or vol, cem, merit,
    nix, single_pass, refine_zero=False. With `out` the result files are
    written to that folder as NAME.*, as `kavri index --out` writes them.
    """
    values = _sequence(positions, "positions")
    if intensities is not None:
        weights = _sequence(intensities, "intensities")
        if len(weights) != len(values):
            raise UsageError(f"{len(values)} positions but {len(weights)} intensities")
        lines = [f"{p!r} {i!r}" for p, i in zip(values, weights)]
    else:
        lines = [repr(p) for p in values]
    options = _command_options(unit=unit, wavelength=wavelength, zero=zero, threads=threads, **settings)
    return Result(_kavri.index_lines(name, lines, options, out))


def index_file(path: str, *, out: Optional[str] = None, **options) -> Result:
    """Indexes a file in any format `kavri index` reads; options as for index()."""
    return Result(_kavri.index_file(os.fspath(path), _command_options(**options), out))


def read(path: str, **options) -> PeakList:
    """The peaks of a file as read (with unit, wavelength and notes), before any search."""
    return PeakList(json.loads(_kavri.read_file(os.fspath(path), _command_options(**options))))


def index_many(paths: Iterable[str], jobs: Optional[int] = None, **options) -> list:
    """Indexes many files, `jobs` at a time (default: one per core), in the order given.

    A file that is refused gives its InputError in place of a Result.
    """
    paths = [os.fspath(p) for p in paths]
    jobs = jobs or os.cpu_count() or 1
    if "threads" not in options:
        # The cores shared among the files, as `kavri index --jobs` shares them.
        options["threads"] = max(1, (os.cpu_count() or 1) // jobs)

    def one(path):
        try:
            return index_file(path, **options)
        except InputError as error:
            return error

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(one, paths))
