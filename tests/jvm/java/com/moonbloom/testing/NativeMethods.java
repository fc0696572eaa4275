package com.moonbloom.testing;

import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.Arrays;

/** The native methods a host class declares, to check the module's exports against. */
public final class NativeMethods {
    public static String[] of(String className) throws ClassNotFoundException {
        return Arrays.stream(Class.forName(className).getDeclaredMethods())
            .filter(m -> Modifier.isNative(m.getModifiers()))
            .map(Method::getName)
            .sorted()
            .toArray(String[]::new);
    }
}
