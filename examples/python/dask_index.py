"""Many peak lists indexed on a Dask cluster: each file is one task, run by kavri on a worker.

    python3 examples/python/dask_index.py examples/*.dat

starts a local cluster of two workers; give `--scheduler tcp://HOST:8786`
to use the cluster you already have. Every worker needs the kavri module.
"""
import argparse
import sys

import dask.bag
from dask.distributed import Client, LocalCluster

import kavri


def index_one(path: str, **options) -> dict:
    """One file on a worker: the summary a user wants back (the whole NAME.json is result.to_dict())."""
    try:
        result = kavri.index_file(path, threads=1, **options)
    except kavri.InputError as error:
        return {"input": path, "verdict": "refused", "message": str(error)}
    best = result.best
    return {
        "input": path,
        "verdict": result.verdict,
        "lattice": best.lattice if best else None,
        "cell": tuple(best.cell) if best else None,
        "M20": best.M20 if best else None,
    }


def index_on_cluster(paths, client: Client, **options) -> list:
    """Indexes the files as one Dask bag, one partition per file, in the order given."""
    bag = dask.bag.from_sequence(list(paths), npartitions=max(1, len(paths)))
    return bag.map(index_one, **options).compute(scheduler=client.get)


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="+")
    parser.add_argument("--scheduler", help="address of a running Dask scheduler (default: a local cluster)")
    parser.add_argument("--workers", type=int, default=2, help="workers of the local cluster")
    args = parser.parse_args(argv)
    if args.scheduler:
        client = Client(args.scheduler)
    else:
        client = Client(LocalCluster(n_workers=args.workers, threads_per_worker=1, dashboard_address=None))
    with client:
        for row in index_on_cluster(args.files, client):
            print(row)
    return 0


if __name__ == "__main__":
    sys.exit(main())
