<IB (EP_I==0) Rin1 Talk.I.2>
