-- Must fail: the runner reports the check's message with this file's line.
check(true)
checkEquals(10, 960, "width")
error("not reached")
