# Where the tests find the program, the examples and the test data (set by CTest).
import os
import pathlib

import pytest


def _path(variable: str) -> pathlib.Path:
    value = os.environ.get(variable)
    if not value:
        pytest.exit(f"{variable} is not set: run the Python tests through ctest", returncode=2)
    return pathlib.Path(value)


@pytest.fixture(scope="session")
def binary() -> pathlib.Path:
    return _path("KAVRI_BINARY")


@pytest.fixture(scope="session")
def examples() -> pathlib.Path:
    return _path("KAVRI_EXAMPLES")


@pytest.fixture(scope="session")
def test_data() -> pathlib.Path:
    return _path("KAVRI_TEST_DATA")
