// Mesa's GL driver keeps allocations it never frees for the life of the process; they are not
// ours to report, so sanitizer builds of the render tests skip the leak check.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}
