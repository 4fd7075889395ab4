/* Linked into the tests of the address build only: libraries are never
   unloaded, so that LeakSanitizer can still name the library of a leak made
   by SDL's or Mesa's own set-up (see lsan.supp) when it reports at exit. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
