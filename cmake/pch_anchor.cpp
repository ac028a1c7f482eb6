// The target that precompiles the shared headers needs one source; it holds nothing.
