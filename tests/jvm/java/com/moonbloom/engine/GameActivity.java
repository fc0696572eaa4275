package com.moonbloom.engine;

import java.util.concurrent.atomic.AtomicInteger;

public class GameActivity {
    public static final AtomicInteger adsShown = new AtomicInteger();

    public static void showInterstitialAd() { adsShown.incrementAndGet(); }
}
