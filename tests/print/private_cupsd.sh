#!/usr/bin/env bash
# A CUPS scheduler of the tests' own: configuration, spool, logs and socket in
# one directory, never the machine's service. Two queues write what their
# printer would get to DIR/out/QUEUE.out: "tintorel-pdf", the default, takes
# PDF jobs through the generic PDF printer driver (A4 with its margins), and
# "tintorel-raw" passes jobs on untouched and says nothing about its media.
#
#   private_cupsd.sh start DIR [PID]
#                                start it; prints CUPS_SERVER=DIR/cups.sock when
#                                ready. With PID, it also stops when that process
#                                ends, so a test that is killed leaves nothing behind.
#   private_cupsd.sh wait DIR    wait until no job is left pending or printing
#   private_cupsd.sh stop DIR    stop it (safe to call when it is not running)
#
# start fails with a message on stderr when the scheduler cannot run here.
set -u

cmd=${1:-}
dir=${2:-}
if [ -z "$cmd" ] || [ -z "$dir" ]; then
  echo "usage: $0 start|wait|stop DIR" >&2
  exit 2
fi
socket="$dir/cups.sock"
ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd

stop() {
  if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    if kill "$pid" 2>/dev/null; then
      for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
      kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$dir/cupsd.pid"
  fi
}

case "$cmd" in
start)
  for tool in cupsd lpadmin lpstat; do
    if ! command -v "$tool" >/dev/null 2>&1 && [ ! -x "/usr/sbin/$tool" ]; then
      echo "private_cupsd: $tool is not installed" >&2
      exit 1
    fi
  done
  if [ ! -f "$ppd" ]; then
    echo "private_cupsd: the generic PDF printer driver ($ppd) is not installed" >&2
    exit 1
  fi
  mkdir -p "$dir"/{spool/tmp,cache,state,log,out,bin/backend}
  # The scheduler's jobs run as lp, which must be able to write the output.
  chmod 0777 "$dir/out"
  chmod 0755 "$dir" "$dir/bin" "$dir/bin/backend"
  # The system's filters, and one backend of our own that writes each job's
  # document to the file its device URI names: the system's file device
  # writes nothing for a queue without a driver.
  for part in filter daemon notifier monitor cgi-bin; do
    [ -e "/usr/lib/cups/$part" ] && ln -sfn "/usr/lib/cups/$part" "$dir/bin/$part"
  done
  cat >"$dir/bin/backend/capture" <<'BACKEND'
#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Tintorel test capture"'; exit 0; fi
out="${DEVICE_URI#capture:}"
if [ -n "$6" ]; then cat "$6" >"$out"; else cat >"$out"; fi
BACKEND
  chmod 0755 "$dir/bin/backend/capture"
  # As root the scheduler runs its jobs as lp; as anyone else, as that user.
  if [ "$(id -u)" -eq 0 ]; then
    user=lp
    group=lp
    if ! id -u "$user" >/dev/null 2>&1; then user=nobody; group=nogroup; fi
  else
    user=$(id -un)
    group=$(id -gn)
  fi
  cat >"$dir/cupsd.conf" <<CONF
Listen $socket
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
MaxJobs 0
PreserveJobHistory No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
ServerBin $dir/bin
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
User $user
Group $group
CONF
  cupsd_bin=$(command -v cupsd || echo /usr/sbin/cupsd)
  "$cupsd_bin" -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
  echo $! >"$dir/cupsd.pid"
  export CUPS_SERVER="$socket"
  for _ in $(seq 100); do
    if lpstat -r 2>/dev/null | grep -q "is running"; then break; fi
    if ! kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    echo "private_cupsd: cupsd did not start: $(cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null | tail -3)" >&2
    stop
    exit 1
  fi
  if ! lpadmin -p tintorel-pdf -E -v "capture:$dir/out/tintorel-pdf.out" -P "$ppd" -o media-default=a4 \
       -o PageSize=A4 2>"$dir/log/lpadmin.out"; then
    echo "private_cupsd: the PDF queue could not be added: $(cat "$dir/log/lpadmin.out")" >&2
    stop
    exit 1
  fi
  if ! lpadmin -p tintorel-raw -E -v "capture:$dir/out/tintorel-raw.out" 2>"$dir/log/lpadmin.out"; then
    echo "private_cupsd: the raw queue could not be added: $(cat "$dir/log/lpadmin.out")" >&2
    stop
    exit 1
  fi
  lpadmin -d tintorel-pdf 2>/dev/null
  owner=${3:-}
  if [ -n "$owner" ]; then
    pid=$(cat "$dir/cupsd.pid")
    (
      while kill -0 "$owner" 2>/dev/null && kill -0 "$pid" 2>/dev/null; do sleep 1; done
      kill "$pid" 2>/dev/null
    ) </dev/null >/dev/null 2>&1 &
  fi
  echo "CUPS_SERVER=$socket"
  ;;
wait)
  export CUPS_SERVER="$socket"
  for _ in $(seq 300); do
    if [ -z "$(lpstat -o 2>/dev/null)" ]; then exit 0; fi
    sleep 0.1
  done
  echo "private_cupsd: jobs still pending after 30 s" >&2
  exit 1
  ;;
stop)
  stop
  ;;
*)
  echo "usage: $0 start|wait|stop DIR" >&2
  exit 2
  ;;
esac
