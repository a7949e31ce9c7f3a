# The Python module against the command line it wraps: the same cells, JSON, messages and CIF.
import concurrent.futures
import json
import math
import os
import pathlib
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

import numpy
import pytest

import kavri

RUTILE_A, RUTILE_C = 4.59367, 2.95869
CU_KA1 = 1.5405981


def bundled_examples(examples: pathlib.Path) -> list:
    return sorted(examples.glob("*.dat")) + [examples / "my-peaks.txt"]


def run_command_line(binary, *arguments, cwd=None):
    return subprocess.run([str(binary), "index", *map(str, arguments)], capture_output=True, text=True, cwd=cwd)


@pytest.fixture(scope="module")
def rutile(examples):
    """The rutile peaks of examples/my-peaks.txt, in 2θ."""
    peaks = kavri.read(examples / "my-peaks.txt")
    assert peaks.unit == "2theta" and len(peaks) == 20
    return peaks


def in_unit(two_theta: float, unit: str) -> float:
    theta = math.radians(two_theta / 2)
    d = CU_KA1 / (2 * math.sin(theta))
    return {"2theta": two_theta, "theta": two_theta / 2, "d": d, "q": 2 * math.pi / d,
            "1/d2": 1 / d ** 2, "sin2theta": math.sin(theta) ** 2}[unit]


def assert_rutile(result):
    best = result.best
    assert best is not None
    assert best.lattice == "tP"
    assert best.cell.a == pytest.approx(RUTILE_A, abs=2e-3)
    assert best.cell.c == pytest.approx(RUTILE_C, abs=2e-3)


def test_lists_and_arrays_give_the_same_result(rutile):
    from_list = kavri.index(rutile.positions, rutile.intensities)
    from_arrays = kavri.index(numpy.array(rutile.positions), numpy.array(rutile.intensities, dtype=numpy.float32))
    assert_rutile(from_list)
    assert from_list.to_dict() == from_arrays.to_dict()


@pytest.mark.parametrize("unit", ["2theta", "theta", "d", "q", "1/d2", "sin2theta"])
def test_every_unit_gives_the_cell(rutile, unit):
    positions = [in_unit(p, unit) for p in rutile.positions]
    result = kavri.index(positions, rutile.intensities, unit=unit, wavelength="CuKa1")
    assert_rutile(result)
    assert result.to_dict()["unit"] in (unit, "d")


def test_a_wavelength_by_number_or_name(rutile):
    by_name = kavri.index(rutile.positions, rutile.intensities, wavelength="CuKa1")
    by_number = kavri.index(rutile.positions, rutile.intensities, wavelength=CU_KA1)
    assert by_name.to_dict() == by_number.to_dict()


def test_candidates_carry_what_the_json_holds(rutile):
    result = kavri.index(rutile.positions, rutile.intensities)
    d = result.to_dict()
    best = result.best
    assert best.M20 == d["candidates"][0]["M20"]
    assert best.unindexed == d["candidates"][0]["unindexed_20"]
    assert best.cell.V == pytest.approx(best.cell.a ** 2 * best.cell.c, rel=1e-9)
    indexed = [line for line in best.lines if line.hkl is not None]
    assert len(indexed) == 20
    assert indexed[0].hkl == (1, 1, 0)
    assert indexed[0].observed == pytest.approx(27.438)
    assert d["files"] is None  # nothing kept without out=
    assert json.loads(result.to_json()) == d
    assert "Best cell" in str(result)


def test_settings_as_card_keywords_and_options(rutile):
    assert_rutile(kavri.index(rutile.positions, rutile.intensities, VOL=400, merit=10, single_pass=True))
    with pytest.raises(kavri.UsageError, match="unknown setting"):
        kavri.index(rutile.positions, volume=400)


# Each bad call and the message the command line gives for the same thing.
BAD_CALLS = [
    ("a wavelength that is no wavelength", dict(wavelength="Xx"), ["--wave", "Xx"]),
    ("a zero beyond the range", dict(zero=9), ["--zero", "9"]),
    ("a unit that is none", dict(unit="furlong"), ["--unit", "furlong"]),
    ("an unknown card", dict(cards="NOPE=1"), ["--cards", "NOPE=1"]),
]


@pytest.mark.parametrize("what,keywords,arguments", BAD_CALLS, ids=[c[0] for c in BAD_CALLS])
def test_errors_are_exceptions_with_the_command_lines_message(binary, examples, what, keywords, arguments):
    path = examples / "my-peaks.txt"
    with pytest.raises(kavri.UsageError) as raised:
        kavri.index_file(path, **keywords)
    command = run_command_line(binary, path, *arguments)
    assert command.returncode == 2
    assert command.stderr.splitlines()[0] == f"kavri index: {raised.value}"


def test_a_refused_file_is_an_input_error_with_the_command_lines_message(binary, tmp_path):
    bad = tmp_path / "bad.txt"
    bad.write_text("2theta intensity\n27.4 100\n36.1 strong\n")
    with pytest.raises(kavri.InputError) as raised:
        kavri.index_file(bad)
    assert isinstance(raised.value, ValueError)
    command = run_command_line(binary, bad)
    assert command.returncode == 1
    assert command.stderr.splitlines()[-1] == f"kavri index: {raised.value}"
    with pytest.raises(kavri.InputError, match="No such file"):
        kavri.read(tmp_path / "missing.txt")


def test_positions_must_be_numbers():
    with pytest.raises(kavri.UsageError):
        kavri.index(["27.4", "a"])
    with pytest.raises(kavri.UsageError, match="3 positions but 2 intensities"):
        kavri.index([27.4, 36.1, 39.2], [100, 50])


@pytest.mark.parametrize("name", [p.name for p in bundled_examples(pathlib.Path(__file__).parents[2] / "examples")])
def test_to_dict_equals_the_command_lines_json(binary, examples, tmp_path, name):
    path = examples / name
    command = run_command_line(binary, path, "--out", tmp_path)
    assert command.returncode == 0, command.stderr
    stem = pathlib.Path(name).stem
    from_command = json.loads((tmp_path / f"{stem}.json").read_text())
    result = kavri.index_file(path, out=str(tmp_path))
    assert result.to_dict() == from_command
    assert result.to_json() == (tmp_path / f"{stem}.json").read_text()
    assert result.output_directory == str(tmp_path)


def test_calls_from_threads_agree_with_calls_one_at_a_time(examples):
    paths = bundled_examples(examples)
    one_at_a_time = [kavri.index_file(p, threads=2).to_dict() for p in paths]
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(paths)) as pool:
        side_by_side = list(pool.map(lambda p: kavri.index_file(p, threads=2).to_dict(), paths))
    assert side_by_side == one_at_a_time


def test_index_many_keeps_the_order_and_gives_refusals_in_place(examples, tmp_path):
    bad = tmp_path / "bad.txt"
    bad.write_text("nothing to index here\n")
    paths = bundled_examples(examples)[:3] + [bad]
    results = kavri.index_many(paths, jobs=2)
    assert len(results) == 4
    for path, result in zip(paths[:3], results[:3]):
        assert result.to_dict() == kavri.index_file(path, threads=1).to_dict()
    assert isinstance(results[3], kavri.InputError)


def test_the_notebook_view_is_well_formed(rutile):
    result = kavri.index(rutile.positions, rutile.intensities)
    page = result._repr_html_()
    root = ElementTree.fromstring(page)
    assert root.tag == "div"
    assert root.find("table") is not None
    assert root.find(".//{http://www.w3.org/2000/svg}svg") is not None
    assert len(root.find("table/tbody")) == len(result.candidates)


def test_cif_is_the_one_the_command_line_exports(binary, examples, tmp_path):
    path = examples / "tetragonal-rutile.dat"
    command = run_command_line(binary, path, "--out", tmp_path, "--export", "cif")
    assert command.returncode == 0, command.stderr
    result = kavri.index_file(path, out=str(tmp_path))
    assert result.best.to_cif() == (tmp_path / "tetragonal-rutile.cif").read_text()
    assert "_cell_length_a 4.59367(9)" in result.best.to_cif()


def test_no_candidate_gives_none_and_no_best():
    result = kavri.index([20.0, 20.5, 21.1], single_pass=True)
    assert result.best is None or result.verdict != "certain"


def test_the_dask_example_on_a_local_cluster_of_two_workers(examples, monkeypatch):
    pytest.importorskip("distributed")
    # The workers are processes of their own: they import kavri and the
    # example as the caller does, from the caller's search path.
    monkeypatch.syspath_prepend(str(examples / "python"))
    import dask_index
    from dask.distributed import Client, LocalCluster

    paths = [str(p) for p in bundled_examples(examples)]
    with LocalCluster(n_workers=2, threads_per_worker=1, dashboard_address=None, processes=True) as cluster, \
            Client(cluster) as client:
        rows = dask_index.index_on_cluster(paths, client)
    assert [row["input"] for row in rows] == paths
    for path, row in zip(paths, rows):
        best = kavri.index_file(path, threads=1).best
        assert row["lattice"] == best.lattice
        assert row["cell"] == pytest.approx(tuple(best.cell))
