/*
 * Gives commands with zero, one or two parameters a shared guard around their work. A concrete
 * command supplies OnExecute and, if it can be refused, OnCanExecute; the public calls route
 * through these. The calls without arguments fetch default parameters and forward to the versions
 * that take them. The primary template is declared but not defined, so a command with three
 * parameters does not compile.
 */
#pragma once

#include "core/ICommand.h"

namespace Quorvane::Commands {

// The base of every concrete command: Execute runs OnExecute when OnCanExecute allows it. Commands
// with parameters run with their default parameters (the types' zero values unless overridden)
// when executed without any.
template <class... T>
class BaseCommand;

template <>
class BaseCommand<> : public ICommand<> {
public:
    bool CanExecute() override { return OnCanExecute(); }
    // A refused command does nothing and reports nothing; a caller that needs to know asks
    // CanExecute.
    void Execute() override {
        if (OnCanExecute()) {
            OnExecute();
        }
    }

protected:
    virtual bool OnCanExecute() { return true; }
    virtual void OnExecute() = 0;
};

template <class T>
class BaseCommand<T> : public ICommand<T> {
public:
    bool CanExecute(T parameter) override { return OnCanExecute(parameter); }
    void Execute(T parameter) override {
        if (CanExecute(parameter)) {
            OnExecute(parameter);
        }
    }
    bool CanExecute() override { return CanExecute(DefaultParameter()); }
    // OnCanExecute runs twice on this path and DefaultParameter is fetched twice, so overrides
    // should have no side effects and give the same answer both times.
    void Execute() override {
        if (CanExecute()) {
            // Checks once more.
            Execute(DefaultParameter());
        }
    }

protected:
    // T must be constructible as T{} even where a command overrides this, as the base's virtual
    // table still refers to this body.
    virtual T DefaultParameter() const { return T{}; }
    virtual bool OnCanExecute(T) { return true; }
    virtual void OnExecute(T parameter) = 0;
};

template <class T1, class T2>
class BaseCommand<T1, T2> : public ICommand<T1, T2> {
public:
    bool CanExecute(T1 parameter1, T2 parameter2) override { return OnCanExecute(parameter1, parameter2); }
    void Execute(T1 parameter1, T2 parameter2) override {
        if (CanExecute(parameter1, parameter2)) {
            OnExecute(parameter1, parameter2);
        }
    }
    bool CanExecute() override { return CanExecute(DefaultParameter1(), DefaultParameter2()); }
    void Execute() override {
        if (CanExecute()) {
            // C++ does not fix which of the two defaults is fetched first, so neither override may
            // depend on the other having run.
            Execute(DefaultParameter1(), DefaultParameter2());
        }
    }

protected:
    virtual T1 DefaultParameter1() const { return T1{}; }
    virtual T2 DefaultParameter2() const { return T2{}; }
    virtual bool OnCanExecute(T1, T2) { return true; }
    virtual void OnExecute(T1 parameter, T2 parameter2) = 0;
};

} // namespace Quorvane::Commands
