#pragma once

// The system beep: refused actions sound it.
class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

class QtBeeper final : public Beeper {
public:
    void beep() override;
};

// Counts the beeps for tests.
class RecordingBeeper final : public Beeper {
public:
    void beep() override { ++m_count; }
    int count() const { return m_count; }
    void reset() { m_count = 0; }

private:
    int m_count = 0;
};
