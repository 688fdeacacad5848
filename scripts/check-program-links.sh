#!/usr/bin/env bash
# Usage: check-program-links.sh NEWEST EARLIER...
# The earlier programs must not need GLEW or QtXml (readelf -d, NEEDED entries); the newest
# program must need QtXml, which shows that the check reads what it should.
set -u
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
status=0
newest=$1
shift
if ! needed "$newest" | grep -q '^libQt5Xml'; then
  echo "FAIL: $newest does not need libQt5Xml; the check cannot see libraries" >&2
  status=1
fi
for program in "$@"; do
  bad=$(needed "$program" | grep -E '^lib(GLEW|Qt5Xml)')
  if [ -n "$bad" ]; then
    echo "FAIL: $program needs: $bad" >&2
    status=1
  else
    echo "ok: $program needs neither GLEW nor QtXml"
  fi
done
exit $status
