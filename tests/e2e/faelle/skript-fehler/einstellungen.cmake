set(ausgang 2)
