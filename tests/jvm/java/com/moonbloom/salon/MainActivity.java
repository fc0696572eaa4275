package com.moonbloom.salon;

import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;

/** The host's main activity as the module sees it: static entry points that note each call. */
public final class MainActivity {
    public static final List<String> calls = new CopyOnWriteArrayList<>();
    private static final MainActivity instance = new MainActivity();

    public static MainActivity showMore() { calls.add("showMore"); return instance; }
    public static MainActivity hideMore() { calls.add("hideMore"); return instance; }
    public static MainActivity mainScreenTrue() { calls.add("mainScreenTrue"); return instance; }
    public static MainActivity mainScreenFalse() { calls.add("mainScreenFalse"); return instance; }
    public static MainActivity getInstance() { calls.add("getInstance"); return instance; }
    public static void call_multilang(String code) { calls.add("call_multilang:" + code); }
}
