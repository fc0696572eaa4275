package com.moonbloom.engine;

import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

/** The host's UI thread: touches, keys and life events come from it while another thread draws. */
public final class UiThread {
    private static final ExecutorService thread = Executors.newSingleThreadExecutor(task -> {
        Thread t = new Thread(task, "host-ui");
        t.setDaemon(true);
        return t;
    });

    public static void touchDown(int id, float x, float y) throws Exception {
        run(() -> GameRenderer.nativeTouchDown(id, x, y));
    }
    public static void touchUp(int id, float x, float y) throws Exception {
        run(() -> GameRenderer.nativeTouchUp(id, x, y));
    }
    public static void backKey() throws Exception { run(GameRenderer::nativeBackKey); }
    public static void pause() throws Exception { run(GameRenderer::nativePause); }
    public static void resume() throws Exception { run(GameRenderer::nativeResume); }

    private static void run(Runnable call) throws Exception { thread.submit(call).get(); }
}
