// A loadable binary without a VST entry point, for the renderer's error path.
extern "C" __attribute__((visibility("default"))) int ostinTestNotAPlugin()
{
    return 1;
}
