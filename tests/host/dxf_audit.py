# Audits DXF files with the independent reader of Debian's python3-ezdxf. For each file one line:
#   <path>\t<errors>\t<fixes>\t<first messages>
# A file that does not read at all counts as one error. Exit status 2 when ezdxf is missing.
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(2)

for path in sys.argv[1:]:
    try:
        doc = ezdxf.readfile(path)
        auditor = doc.audit()
        messages = [f"E{e.code} {e.message}" for e in auditor.errors] + [f"F{e.code} {e.message}" for e in auditor.fixes]
        print(f"{path}\t{len(auditor.errors)}\t{len(auditor.fixes)}\t{' | '.join(messages[:5])}")
    except Exception as error:
        print(f"{path}\t1\t0\tnot readable: {type(error).__name__}: {error}")
