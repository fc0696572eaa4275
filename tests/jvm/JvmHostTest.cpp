// The module loaded by a real JVM: JNI_OnLoad, outgoing static calls, native callbacks, and
// input and life from the host's UI thread.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/HostClasses.h"

namespace {

// One JVM per process: created on first use, kept for every test.
class Jvm {
public:
    static Jvm& instance() {
        static Jvm jvm;
        return jvm;
    }
    // A JNIEnv belongs to one thread, here the one that first called instance(). Code on another
    // thread must attach through vm() and use the env it is given.
    JNIEnv* env() const { return env_; }
    JavaVM* vm() const { return vm_; }

    jclass find(const char* name) {
        jclass cls = env_->FindClass(name);
        EXPECT_NE(cls, nullptr) << name;
        return cls;
    }
    // Arguments travel through C varargs, where a float is promoted to double; JNI expects just
    // that for an F in the signature. The signature must match the arguments passed, as nothing
    // checks them against each other.
    void callStatic(const char* cls, const char* method, const char* signature, ...) {
        jclass c = find(cls);
        jmethodID m = env_->GetStaticMethodID(c, method, signature);
        ASSERT_NE(m, nullptr) << method;
        va_list args;
        va_start(args, signature);
        env_->CallStaticVoidMethodV(c, m, args);
        va_end(args);
        if (env_->ExceptionCheck()) env_->ExceptionDescribe();
        ASSERT_FALSE(env_->ExceptionCheck()) << method;
    }
    jstring string(const std::string& s) { return env_->NewStringUTF(s.c_str()); }
    // The characters belong to the JVM until they are released, so they are copied first.
    std::string text(jstring s) {
        const char* chars = env_->GetStringUTFChars(s, nullptr);
        std::string copy = chars;
        env_->ReleaseStringUTFChars(s, chars);
        return copy;
    }
    // Reads a static java.util.List field through its toString, so the whole list comes back as
    // one text. Tests look for entries in it by substring.
    std::string staticListText(const char* cls, const char* field) {
        jclass c = find(cls);
        jfieldID f = env_->GetStaticFieldID(c, field, "Ljava/util/List;");
        jobject list = env_->GetStaticObjectField(c, f);
        jmethodID toString =
            env_->GetMethodID(env_->GetObjectClass(list), "toString", "()Ljava/lang/String;");
        return text(static_cast<jstring>(env_->CallObjectMethod(list, toString)));
    }
    // The names of the native methods the class declares, in JNI slash form.
    std::vector<std::string> nativeMethods(const std::string& classPath) {
        std::string binaryName = classPath;
        // Java's own form of a class name has dots: a/b/C is passed to the helper as a.b.C.
        for (char& c : binaryName)
            if (c == '/') c = '.';
        jclass helper = find("com/moonbloom/testing/NativeMethods");
        jmethodID of =
            env_->GetStaticMethodID(helper, "of", "(Ljava/lang/String;)[Ljava/lang/String;");
        auto names =
            static_cast<jobjectArray>(env_->CallStaticObjectMethod(helper, of, string(binaryName)));
        std::vector<std::string> result;
        // After an exception the returned array can't be used. The empty result makes the caller's
        // check for a non-empty list fail and name the class.
        if (env_->ExceptionCheck()) {
            env_->ExceptionDescribe();
            return result;
        }
        for (jsize i = 0; i < env_->GetArrayLength(names); ++i)
            result.push_back(text(static_cast<jstring>(env_->GetObjectArrayElement(names, i))));
        return result;
    }

private:
    Jvm() {
        // The option keeps a bare pointer into this string, so the string must still exist when
        // the JVM is created.
        static std::string classPath = std::string("-Djava.class.path=") + JVM_TEST_CLASSES;
        JavaVMOption options[2];
        options[0].optionString = classPath.data();
        options[1].optionString = const_cast<char*>("-Xrs");  // leave signals to the sanitizers
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // Every test here needs the JVM, so there is nothing to go on with when it can't start.
        if (JNI_CreateJavaVM(&vm_, reinterpret_cast<void**>(&env_), &args) != JNI_OK) std::abort();
    }
    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
};

class JvmHost : public ::testing::Test {
protected:
    // Runs once for the suite, so the tests share one running game, and what one test changes is
    // still there for the next. The order counts: the module must be loaded before its native
    // methods are called, and the paths and language are handed over before nativeInit starts the
    // game.
    static void SetUpTestSuite() {
        Jvm& jvm = Jvm::instance();
        writable = (std::filesystem::temp_directory_path() / "moonbloom-jvm").string();
        // Files left by an earlier run would otherwise be found by this one, stored settings among
        // them.
        std::filesystem::remove_all(writable);
        std::filesystem::create_directories(writable);
        // Loading runs the module's JNI_OnLoad.
        jvm.callStatic("com/moonbloom/engine/GameRenderer", "loadModule", "(Ljava/lang/String;)V",
                       jvm.string(MODULE_LIBRARY));
        // RTLD_NOLOAD loads nothing: it gives a handle only if the library is already in the
        // process. A null module therefore means that the JVM did not load it, and a good handle
        // reaches the same globals the running game uses.
        module = dlopen(MODULE_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
        jvm.callStatic("com/moonbloom/engine/GameRenderer", "nativeSetContext",
                       "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                       jvm.string(RESOURCE_DIR), jvm.string(writable), jvm.string("fr"));
        jvm.callStatic("com/moonbloom/engine/GameRenderer", "nativeInit", "(II)V", 1024, 768);
    }
    void render(int frames) {
        for (int i = 0; i < frames; ++i)
            Jvm::instance().callStatic("com/moonbloom/engine/GameRenderer", "nativeRender", "()V");
    }
    // A host callback from a thread of the host's own.
    void fromHostThread(const char* method, const char* signature, const char* text) {
        // A new native thread has no JNIEnv until it attaches, and must detach before it ends.
        // Joining it makes the call synchronous, so a test can check the effect on the next line.
        std::thread t([&] {
            JNIEnv* env = nullptr;
            Jvm::instance().vm()->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
            // On a thread attached this way FindClass uses the system class loader, which finds
            // the class because it is on java.class.path.
            jclass c = env->FindClass("com/moonbloom/salon/AndroidJNI");
            jmethodID m = env->GetStaticMethodID(c, method, signature);
            // A null text selects the call without arguments, so the signature must then be "()V".
            if (text)
                env->CallStaticVoidMethod(c, m, env->NewStringUTF(text));
            else
                env->CallStaticVoidMethod(c, m);
            Jvm::instance().vm()->DetachCurrentThread();
        });
        t.join();
    }
    // A touch, key or life event from the host's UI thread.
    template <class... Args>
    void fromUiThread(const char* method, const char* signature, Args... args) {
        Jvm::instance().callStatic("com/moonbloom/engine/UiThread", method, signature, args...);
    }
    // The search goes on one character after each match, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
    static std::string settingsText() {
        std::ifstream in(writable + "/settings.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The value written after the key in the stored file: "true", "false" or "".
    static std::string storedBool(const std::string& key) {
        const std::string text = settingsText();
        const size_t at = text.find('"' + key + '"');
        if (at == std::string::npos) return "";
        const size_t value = text.find_first_of("tf", text.find(':', at));
        return text.substr(value, text[value] == 't' ? 4 : 5);
    }
    static inline std::string writable;
    static inline void* module = nullptr;
};

// The first checks come before any frame is drawn, so they cover what the game reports during
// nativeInit and the setup before it. The rest needs 150 frames, 2.5 seconds at 60 a second.
TEST_F(JvmHost, LaunchReportsToTheRealHostClasses) {
    Jvm& jvm = Jvm::instance();
    EXPECT_NE(jvm.staticListText("com/moonbloom/salon/GoogleAnalyticsBridge", "calls")
                  .find("tracker:UA-"),
              std::string::npos);
    EXPECT_NE(
        jvm.staticListText("com/moonbloom/salon/MainActivity", "calls").find("call_multilang:19"),
        std::string::npos);

    render(2 * 60 + 30);  // splash, then the title screen
    const std::string activity = jvm.staticListText("com/moonbloom/salon/MainActivity", "calls");
    EXPECT_NE(activity.find("call_multilang:1"), std::string::npos) << activity;
    EXPECT_NE(activity.find("mainScreenTrue"), std::string::npos) << activity;
    EXPECT_NE(jvm.staticListText("com/moonbloom/salon/GoogleAnalyticsBridge", "calls")
                  .find("screen:Moonbloom_MainScreen"),
              std::string::npos);
}

TEST_F(JvmHost, NativeCallbacksFromAHostThreadReachTheGame) {
    ASSERT_NE(module, nullptr);
    // dlsym gives the address of the module's own variable, so this reads the live value and not a
    // copy. The callback runs on another thread, hence the atomic.
    auto* scalePixels = static_cast<std::atomic<float>*>(dlsym(module, "ScalePixels"));
    ASSERT_NE(scalePixels, nullptr);
    fromHostThread("ScaleMyView", "(Ljava/lang/String;)V", "89");
    // The game is expected to hold one more than the number sent: 89 gives 90.
    EXPECT_FLOAT_EQ(scalePixels->load(), 90.0f);

    fromHostThread("isAdColonyAdAvailable", "()V", nullptr);
    // The stored flag is looked for only after a frame has run, not straight after the callback.
    render(1);
    EXPECT_EQ(storedBool("isAdColonyAdAvailable"), "true") << settingsText();
    fromHostThread("AdColonyVideoShown", "()V", nullptr);
    render(1);
    EXPECT_EQ(storedBool("isAdColonyAdAvailable"), "false") << settingsText();
}

// JNI's name for a class's native method: the class path with '_' for '/', and a literal '_'
// written "_1".
std::string jniSymbol(const std::string& classPath, const std::string& method) {
    std::string symbol = "Java_";
    for (const std::string& part : {classPath, std::string("/") + method}) {
        for (char c : part) {
            if (c == '/')
                symbol += '_';
            else if (c == '_')
                symbol += "_1";
            else
                symbol += c;
        }
    }
    return symbol;
}

// The JVM looks up a native method by this name only when it is first called, so a renamed class
// or method would otherwise go unnoticed until then.
TEST_F(JvmHost, EveryNativeMethodOfTheHostClassesIsExportedUnderTheirPath) {
    ASSERT_NE(module, nullptr);
    for (const char* classPath : {host::kRenderer, host::kBridge}) {
        const std::vector<std::string> natives = Jvm::instance().nativeMethods(classPath);
        EXPECT_FALSE(natives.empty()) << "no host class at " << classPath;
        for (const std::string& method : natives) {
            const std::string symbol = jniSymbol(classPath, method);
            EXPECT_NE(dlsym(module, symbol.c_str()), nullptr) << symbol;
        }
    }
}

TEST_F(JvmHost, TouchesBackKeyAndLifeFromTheUiThreadDriveTheGame) {
    Jvm& jvm = Jvm::instance();
    ASSERT_NE(module, nullptr);
    auto* onTitle = static_cast<bool*>(dlsym(module, "isMainScreen"));
    ASSERT_NE(onTitle, nullptr);
    const auto analytics = [&] {
        return jvm.staticListText("com/moonbloom/salon/GoogleAnalyticsBridge", "calls");
    };
    const auto homePopups = [&] {
        return count(jvm.staticListText("com/moonbloom/salon/MainActivity", "calls"),
                     "mainScreenTrue");
    };
    // The callback test leaves the view scaled down, and the game is shared. The touch below is
    // given in pixels of the full-size view.
    fromHostThread("ScaleMyView", "(Ljava/lang/String;)V", "99");  // full size again
    render(4 * 60);  // the title's buttons are in and it takes the back key
    ASSERT_TRUE(*onTitle);

    // The play button at design point (707, 393): in pixels of the 1024 x 768 surface, y down.
    fromUiThread("touchDown", "(IFF)V", 0, 707.0, 375.0);
    render(1);
    fromUiThread("touchUp", "(IFF)V", 0, 707.0, 375.0);
    render(150);
    EXPECT_FALSE(*onTitle);
    EXPECT_EQ(count(analytics(), "screen:Moonbloom_LevelScreen"), 1) << analytics();

    // Back to the title, which reports itself at once and shows the home popup a little later.
    const int titles = count(analytics(), "screen:Moonbloom_MainScreen");
    const int popups = homePopups();
    fromUiThread("backKey", "()V");
    render(1);
    EXPECT_TRUE(*onTitle);
    EXPECT_EQ(count(analytics(), "screen:Moonbloom_MainScreen"), titles + 1);

    fromUiThread("pause", "()V");
    // The popup appears within the 61 frames that run outside the pause, so 120 frames would have
    // been enough to show it had the game not stopped.
    render(120);  // the host still draws; the game waits
    EXPECT_EQ(homePopups(), popups);
    fromUiThread("resume", "()V");
    render(60);
    // Exactly one more: the pause must neither lose the pending popup nor show it twice.
    EXPECT_EQ(homePopups(), popups + 1);
}

}  // namespace
