// The JNI exports: library load, the renderer's entry points (start-up, frames, input, life),
// the native callbacks, and the HostBridge that makes static calls into the Java host.
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/host_bridge.h"
#include "host_callbacks.h"
#include "native_init.h"

namespace {

// Set when the library loads and read by attachedEnv on whichever thread calls out. A JavaVM
// pointer may be shared between threads; a JNIEnv belongs to one thread, so that is never stored
// here.
JavaVM* javaVm = nullptr;

class JniHost : public engine::HostBridge {
public:
    // True means that the method was found and called, even if it threw; its result is dropped.
    // False means that no environment, class or method was found and nothing ran.
    bool callStatic(const engine::HostMethod& m, const std::vector<std::string>& args) override {
        JNIEnv* env = attachedEnv();
        if (!env) return false;
        jclass cls = env->FindClass(m.className.c_str());
        if (!cls) {
            // A failed lookup leaves a Java exception pending, and most JNI calls are not allowed
            // until it is cleared.
            env->ExceptionClear();
            return false;
        }
        jmethodID method = env->GetStaticMethodID(cls, m.method.c_str(), m.signature.c_str());
        if (!method) {
            env->ExceptionClear();
            env->DeleteLocalRef(cls);
            return false;
        }
        // Every argument goes over as a Java string, so the signature must declare exactly as many
        // String parameters as args has elements. The second vector keeps the references for
        // release after the call.
        std::vector<jvalue> values(args.size());
        std::vector<jstring> strings;
        for (size_t i = 0; i < args.size(); ++i) {
            strings.push_back(env->NewStringUTF(args[i].c_str()));
            values[i].l = strings.back();
        }
        // The return type ends a JNI signature: "(Ljava/lang/String;)V" takes the void call. Any
        // other ending takes the object call, so the method must then return a reference, not a
        // primitive such as I.
        if (m.signature.back() == 'V') {
            env->CallStaticVoidMethodA(cls, method, values.data());
        } else {
            jobject result = env->CallStaticObjectMethodA(cls, method, values.data());
            if (result) env->DeleteLocalRef(result);
        }
        // Left pending, the exception would surface in Java once native code returns, or upset the
        // next JNI call.
        if (env->ExceptionCheck()) env->ExceptionClear();
        // Local references are freed by themselves only when a native method returns to Java. A
        // thread attached from native code has no such return, so they are released by hand.
        for (jstring s : strings) env->DeleteLocalRef(s);
        env->DeleteLocalRef(cls);
        return true;
    }

private:
    // Gives the calling thread's environment, attaching the thread to the VM if it is not yet
    // known there. Null before JNI_OnLoad or when attaching fails.
    static JNIEnv* attachedEnv() {
        if (!javaVm) return nullptr;
        JNIEnv* env = nullptr;
        if (javaVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK) return env;
        if (javaVm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
            return nullptr;
        return env;
    }
};

// Copies the text so that the JVM's buffer can be released before returning. A null string, or one
// whose characters cannot be had, becomes an empty string.
std::string fromJava(JNIEnv* env, jstring text) {
    if (!text) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string copy = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(text, chars);
    return copy;
}

}  // namespace

extern "C" {

// The VM is stored before the bridge is installed, so a call through the bridge already finds it.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    javaVm = vm;
    engine::HostBridge::install(std::make_shared<JniHost>());
    return JNI_VERSION_1_4;
}

// The JVM finds these exports by name, built from package, class and method: renaming either side
// breaks the link. The jclass parameter marks the Java methods as static.
JNIEXPORT void JNICALL Java_com_moonbloom_engine_GameRenderer_nativeInit(JNIEnv*, jclass, jint w,
                                                                         jint h) {
    nativeInit(w, h);
}

JNIEXPORT void JNICALL Java_com_moonbloom_engine_GameRenderer_nativeSetContext(
    JNIEnv* env, jclass, jstring resourceDir, jstring writableDir, jstring languageCode) {
    nativeSetContext(fromJava(env, resourceDir), fromJava(env, writableDir),
                     fromJava(env, languageCode));
}

JNIEXPORT void JNICALL Java_com_moonbloom_engine_GameRenderer_nativeRender(JNIEnv*, jclass) {
    nativeRender();
}

JNIEXPORT void JNICALL Java_com_moonbloom_engine_GameRenderer_nativeTouchDown(JNIEnv*, jclass,
                                                                              jint id, jfloat x,
                                                                              jfloat y) {
    nativeTouchDown(id, x, y);
}

JNIEXPORT void JNICALL Java_com_moonbloom_engine_GameRenderer_nativeTouchMove(JNIEnv*, jclass,
                                                                              jint id, jfloat x,
                                                                              jfloat y) {
    nativeTouchMove(id, x, y);
}

JNIEXPORT void JNICALL Java_com_moonbloom_engine_GameRenderer_nativeTouchUp(JNIEnv*, jclass,
                                                                            jint id, jfloat x,
                                                                            jfloat y) {
    nativeTouchUp(id, x, y);
}

JNIEXPORT void JNICALL Java_com_moonbloom_engine_GameRenderer_nativeTouchCancel(JNIEnv*, jclass,
                                                                                jint id, jfloat x,
                                                                                jfloat y) {
    nativeTouchCancel(id, x, y);
}

JNIEXPORT void JNICALL Java_com_moonbloom_engine_GameRenderer_nativeBackKey(JNIEnv*, jclass) {
    nativeBackKey();
}

JNIEXPORT void JNICALL Java_com_moonbloom_engine_GameRenderer_nativePause(JNIEnv*, jclass) {
    nativePause();
}

JNIEXPORT void JNICALL Java_com_moonbloom_engine_GameRenderer_nativeResume(JNIEnv*, jclass) {
    nativeResume();
}

JNIEXPORT void JNICALL Java_com_moonbloom_engine_GameRenderer_nativeSurfaceChanged(JNIEnv*, jclass,
                                                                                   jint w, jint h) {
    nativeSurfaceChanged(w, h);
}

JNIEXPORT void JNICALL Java_com_moonbloom_salon_AndroidJNI_ScaleMyView(JNIEnv* env, jclass,
                                                                       jstring text) {
    // The temporary string lives until this statement ends, so the pointer is good only during the
    // call; whoever needs the text later must copy it.
    hostScaleMyView(fromJava(env, text).c_str());
}

// Despite its name it answers nothing: the host calls it to report that an ad is ready, which
// stores true, while AdColonyVideoShown stores false.
JNIEXPORT void JNICALL Java_com_moonbloom_salon_AndroidJNI_isAdColonyAdAvailable(JNIEnv*, jclass) {
    hostAdColonyAdAvailable();
}

JNIEXPORT void JNICALL Java_com_moonbloom_salon_AndroidJNI_AdColonyVideoShown(JNIEnv*, jclass) {
    hostAdColonyVideoShown();
}

}  // extern "C"
