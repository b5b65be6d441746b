# Figure 1b of make bench: the requests to Wine's server that a press of the switch hotkey
# costs the program that holds it, counted in the server's trace (WINEDEBUG=+server)
# between the marks that tovrin_bench.exe --requests makes (bench/tovrin_bench.cpp).
# scripts/bench-requests.sh takes the trace and runs this over it.
#
#   awk -f bench-requests.awk [-v sequence=1] TRACE
#
# A trace line is "TTTT: name( arguments )" for a request of thread TTTT (hexadecimal),
# "TTTT: name() = STATUS { ... }" for its reply; "TTTT: *wakeup* ..." and the like are the
# server's own doings. Threads are tied to processes by the replies that make them:
# init_first_thread's (pid and tid of a process's first thread) and new_thread's, asked
# by a thread for its own process (process=ffffffff).
#
# A press begins at the bench's mark, which names the program, its pid and window 2.
# Counted are the program's requests, of all its threads:
#   before  the request whose reply hands it WM_HOTKEY (msg 0312), and each after it up
#           to and with the send_message that asks window 2's hide: ShowWindowAsync's
#           WM_WINE_SHOWWINDOW (msg 80000002 in Wine 8) with wparam SW_HIDE;
#   after   each after that one, up to the bench's end mark, which it makes a second after
#           it sees window 2 hidden.
# Prints, for each program, the presses counted, each figure as median (min-max), and
# the requests by name, then the row of the README's Performance table. With sequence=1
# it first lists every press's requests in order (program, press, part, thread, request).

function trim0(hex) { hex = tolower(hex); sub(/^0+/, "", hex); return hex == "" ? "0" : hex }

# The value of "key=" in a trace line, up to the next separator.
function field(line, key,    at, rest) {
  at = index(line, " " key "=")
  if (!at) return ""
  rest = substr(line, at + length(key) + 2)
  sub(/[,} )"].*$/, "", rest)
  return rest
}

function request(part, line,    name) {
  name = line; sub(/\(.*$/, "", name)
  if (!((program, name) in seen)) { seen[program, name] = 1; names[program] = names[program] " " name }
  count[program, press, part, name]++
  total[program, press, part]++
  if (sequence) print program "\t" press "\t" part "\t" tid "\t" line
}

function finish(reason) {
  if (state == "") return
  if (reason != "") voids[program] = voids[program] "\n  press " press ": " reason
  else counted[program, ++pressCount[program]] = press
  state = ""
}

# Values of one program's counted presses: median (min-max); the median is also left in `median`.
function spread(program, part, name,    n, i, j, v, values, text) {
  n = pressCount[program] + 0
  if (!n) return "n/a"
  for (i = 1; i <= n; i++) {
    v = name == "" ? total[program, counted[program, i], part] : count[program, counted[program, i], part, name]
    v += 0
    for (j = i - 1; j >= 1 && values[j] > v; j--) values[j + 1] = values[j]
    values[j + 1] = v
  }
  median = n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
  text = median ""
  if (values[1] != values[n]) text = text " (" values[1] "-" values[n] ")"
  return text
}

# The requests of one part by name, the most frequent first.
function byName(program, part,    n, i, j, list, medians, texts, key, m, text) {
  n = split(substr(names[program], 2), list, " ")
  m = 0
  for (i = 1; i <= n; i++) {
    key = spread(program, part, list[i])
    if (median == 0 && key == "0") continue
    m++
    for (j = m - 1; j >= 1 && medians[j] < median; j--) { medians[j + 1] = medians[j]; texts[j + 1] = texts[j] }
    medians[j + 1] = median; texts[j + 1] = list[i] " ×" key
  }
  text = ""
  for (i = 1; i <= m; i++) text = text (i > 1 ? ", " : "") texts[i]
  return text
}

BEGIN { FS = "\n"; hotkeyMsg = "00000312"; hideMsg = "80000002" }

!/^[0-9a-f]+: / { next }
{
  tid = trim0(substr($0, 1, index($0, ":") - 1))
  line = substr($0, index($0, ":") + 2)
}

# Which process each thread is in.
line ~ /^init_first_thread\(\) = / { pidOf[trim0(field(line, "tid"))] = trim0(field(line, "pid")); next }
line ~ /^new_thread\( / { ownProcess[tid] = field(line, "process") == "ffffffff" }
line ~ /^new_thread\(\) = / { if (ownProcess[tid]) pidOf[trim0(field(line, "tid"))] = pidOf[tid] }

# The bench's marks: lookups of atoms by names nobody uses.
index(line, "find_atom( name=L\"tovrin-bench 1b ") == 1 {
  if (index(line, "1b press: ")) {
    finish("no end mark after the press")
    mark = line; sub(/^.*1b press: /, "", mark)
    program = mark; sub(/ .*$/, "", program)
    if (!(program in pressCount)) { programs[++programCount] = program; pressCount[program] = 0 }
    pid = trim0(field(mark, "pid"))
    windowTwo = trim0(field(mark, "window2"))
    press = ++presses[program]
    state = "waiting"
  } else if (index(line, "1b end")) {
    finish(state == "after" ? "" : state == "waiting" ? "no WM_HOTKEY reached the program" : "no hide of window 2 asked")
  } else {
    finish("the bench saw window 2 still shown")
  }
  next
}

state == "" || pidOf[tid] != pid { next }

{ isRequest = line ~ /^[a-z_0-9]+\( / }
isRequest { lastRequest[tid] = line }
state == "waiting" {
  if (line ~ /^get_message\(\) = 0 / && field(line, "msg") == hotkeyMsg) {
    state = "before"
    request("before", lastRequest[tid])
  }
  next
}
!isRequest { next }
state == "before" {
  request("before", line)
  if (line ~ /^send_message\( / && trim0(field(line, "win")) == windowTwo && field(line, "msg") == hideMsg &&
      trim0(field(line, "wparam")) == "0")
    state = "after"
  next
}
state == "after" { request("after", line) }

END {
  finish("the trace ends inside the press")
  if (sequence) print ""
  for (p = 1; p <= programCount; p++) {
    program = programs[p]
    if (!pressCount[program]) print program ": no press counted"
    else print program ", " pressCount[program] " presses: " spread(program, "before", "") " requests before the hide is asked, " \
          spread(program, "after", "") " in the second after"
    if (pressCount[program]) print "  before: " byName(program, "before")
    if (pressCount[program]) print "  after:  " byName(program, "after")
    if (voids[program] != "") print "  not counted:" voids[program]
  }
  tovrin = "tovrin.exe"; reference = "reference_hotkey.exe"
  print ""
  print "| 1b. requests to Wine's server for a press, from WM_HOTKEY until window 2's hide is asked; in the second " \
        "after; reference_hotkey.exe | " spread(tovrin, "before", "") "; " spread(tovrin, "after", "") " | " \
        spread(reference, "before", "") "; " spread(reference, "after", "") " | " pressCount[tovrin] + 0 " / " \
        pressCount[reference] + 0 " |"
}
