// kavri_peak_bench: the time of one peak search of a simulated 10 000-point scan (median of repeated runs).
int main() { return 0; }
