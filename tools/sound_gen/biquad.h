#pragma once

// A second-order filter section (the usual cookbook shapes). Coefficients
// can be reset between samples, which is how the swishes sweep.
class Biquad {
public:
    static Biquad lowpass(double freq, double q = 0.707);
    static Biquad highpass(double freq, double q = 0.707);
    static Biquad bandpass(double freq, double q);

    void set_lowpass(double freq, double q = 0.707);
    void set_highpass(double freq, double q = 0.707);
    void set_bandpass(double freq, double q);

    float process(float x);

private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);

    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};
