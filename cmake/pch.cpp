// The shared precompiled header is made from this empty file.
