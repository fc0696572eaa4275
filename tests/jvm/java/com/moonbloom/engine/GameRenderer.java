package com.moonbloom.engine;

/** The renderer's native side, as the host's GL thread drives it. */
public final class GameRenderer {
    /** Loads the module for this class's loader, as the host's activity does at start. */
    public static void loadModule(String path) { System.load(path); }

    public static native void nativeSetContext(String resourceDir, String writableDir, String language);
    public static native void nativeInit(int width, int height);
    public static native void nativeRender();
}
