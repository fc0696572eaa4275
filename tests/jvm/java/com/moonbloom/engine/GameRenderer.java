package com.moonbloom.engine;

/** The renderer's native side, as the host's GL thread drives it and its UI thread feeds it. */
public final class GameRenderer {
    /** Loads the module for this class's loader, as the host's activity does at start. */
    public static void loadModule(String path) { System.load(path); }

    public static native void nativeSetContext(String resourceDir, String writableDir, String language);
    public static native void nativeInit(int width, int height);
    public static native void nativeRender();

    public static native void nativeTouchDown(int id, float x, float y);
    public static native void nativeTouchMove(int id, float x, float y);
    public static native void nativeTouchUp(int id, float x, float y);
    public static native void nativeTouchCancel(int id, float x, float y);
    public static native void nativeBackKey();

    public static native void nativePause();
    public static native void nativeResume();
    public static native void nativeSurfaceChanged(int width, int height);
}
