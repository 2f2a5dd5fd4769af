set(ausgang 4)
