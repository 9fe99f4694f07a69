// The one file of a target that only makes a precompiled header for others to use.
