// The origin of the precompiled headers that the libraries, programs and tests reuse.
