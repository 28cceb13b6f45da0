# Reads and writes a DXF file with python3-ezdxf and prints the times, to set beside the host's
# DxfRead and DxfWrite benchmarks on the same file (the one database_bench leaves behind):
#   build/default/bench/database_bench --benchmark_filter='Dxf'
#   /usr/bin/python3 bench/ezdxf_compare.py /tmp/vorl-bench-1m.dxf
import os
import sys
import tempfile
import time

import ezdxf

path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(tempfile.gettempdir(), "vorl-bench-1m.dxf")
start = time.perf_counter()
doc = ezdxf.readfile(path)
read = time.perf_counter() - start
entities = len(doc.modelspace())
out = path + ".ezdxf"
start = time.perf_counter()
doc.saveas(out)
write = time.perf_counter() - start
os.remove(out)
print(f"ezdxf {ezdxf.__version__}: {entities} entities, read {read * 1000:.0f} ms, write {write * 1000:.0f} ms")
