package com.moonbloom.engine;

/** The renderer's native side, as the host's GL thread drives it. */
public final class GameRenderer {
    public static native void nativeSetContext(String resourceDir, String writableDir, String language);
    public static native void nativeInit(int width, int height);
    public static native void nativeRender();
}
