// Benchmarks of the number text rules.
