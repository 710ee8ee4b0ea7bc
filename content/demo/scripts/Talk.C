<IB (EP_C==0) Minori1 Talk.C.2>
