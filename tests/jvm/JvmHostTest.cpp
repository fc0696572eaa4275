// The module loaded by a real JVM: JNI_OnLoad, outgoing static calls and native callbacks.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// One JVM per process: created on first use, kept for every test.
class Jvm {
public:
    static Jvm& instance() {
        static Jvm jvm;
        return jvm;
    }
    JNIEnv* env() const { return env_; }
    JavaVM* vm() const { return vm_; }

    jclass find(const char* name) {
        jclass cls = env_->FindClass(name);
        EXPECT_NE(cls, nullptr) << name;
        return cls;
    }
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
    std::string staticListText(const char* cls, const char* field) {
        jclass c = find(cls);
        jfieldID f = env_->GetStaticFieldID(c, field, "Ljava/util/List;");
        jobject list = env_->GetStaticObjectField(c, f);
        jmethodID toString =
            env_->GetMethodID(env_->GetObjectClass(list), "toString", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(env_->CallObjectMethod(list, toString));
        const char* chars = env_->GetStringUTFChars(text, nullptr);
        std::string copy = chars;
        env_->ReleaseStringUTFChars(text, chars);
        return copy;
    }

private:
    Jvm() {
        static std::string classPath = std::string("-Djava.class.path=") + JVM_TEST_CLASSES;
        JavaVMOption options[2];
        options[0].optionString = classPath.data();
        options[1].optionString = const_cast<char*>("-Xrs");  // leave signals to the sanitizers
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        if (JNI_CreateJavaVM(&vm_, reinterpret_cast<void**>(&env_), &args) != JNI_OK) std::abort();
    }
    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
};

class JvmHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Jvm& jvm = Jvm::instance();
        writable = (std::filesystem::temp_directory_path() / "moonbloom-jvm").string();
        std::filesystem::remove_all(writable);
        std::filesystem::create_directories(writable);
        // Loading runs the module's JNI_OnLoad.
        jvm.callStatic("com/moonbloom/engine/GameRenderer", "loadModule", "(Ljava/lang/String;)V",
                       jvm.string(MODULE_LIBRARY));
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
        std::thread t([&] {
            JNIEnv* env = nullptr;
            Jvm::instance().vm()->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
            jclass c = env->FindClass("com/moonbloom/salon/AndroidJNI");
            jmethodID m = env->GetStaticMethodID(c, method, signature);
            if (text)
                env->CallStaticVoidMethod(c, m, env->NewStringUTF(text));
            else
                env->CallStaticVoidMethod(c, m);
            Jvm::instance().vm()->DetachCurrentThread();
        });
        t.join();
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
    auto* scalePixels = static_cast<std::atomic<float>*>(dlsym(module, "ScalePixels"));
    ASSERT_NE(scalePixels, nullptr);
    fromHostThread("ScaleMyView", "(Ljava/lang/String;)V", "89");
    EXPECT_FLOAT_EQ(scalePixels->load(), 90.0f);

    fromHostThread("isAdColonyAdAvailable", "()V", nullptr);
    render(1);
    EXPECT_EQ(storedBool("isAdColonyAdAvailable"), "true") << settingsText();
    fromHostThread("AdColonyVideoShown", "()V", nullptr);
    render(1);
    EXPECT_EQ(storedBool("isAdColonyAdAvailable"), "false") << settingsText();
}

}  // namespace
