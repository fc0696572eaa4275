package com.moonbloom.salon;

import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;

/** The host's bridge class: the share sheet going out, the module's callbacks coming in. */
public final class AndroidJNI {
    public static final List<String> shared = new CopyOnWriteArrayList<>();

    public static void SaveImageAndroidJNI(String file) { shared.add(file); }

    public static native void ScaleMyView(String percentMinusOne);
    public static native void isAdColonyAdAvailable();
    public static native void AdColonyVideoShown();
}
