// The shared object holds every area's static library whole; nothing of its own.
