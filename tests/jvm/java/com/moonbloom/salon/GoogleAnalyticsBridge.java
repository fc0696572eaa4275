package com.moonbloom.salon;

import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;

public final class GoogleAnalyticsBridge {
    public static final List<String> calls = new CopyOnWriteArrayList<>();

    public static void setTrackerWithTrackingId(String id) { calls.add("tracker:" + id); }
    public static void sendScreen(String name) { calls.add("screen:" + name); }
}
